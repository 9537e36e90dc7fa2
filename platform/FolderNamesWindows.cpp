#include "platform/FolderNames.h"

namespace tessmoor {

// Names are UTF-16, which the file dialog lists as they are.
bool HoldsNamesThatAreNotUtf8(const std::string&) { return false; }

}  // namespace tessmoor
