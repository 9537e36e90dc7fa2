#include "platform/UserConfigDirectory.h"

namespace tessmoor {

// On Windows the program's texts lie beside the program file only, as they always have.
std::string UserConfigDirectory() { return {}; }

}  // namespace tessmoor
