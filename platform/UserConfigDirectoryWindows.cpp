#include "platform/UserConfigDirectory.h"

namespace tessmoor {

// On Windows the program's texts are looked for beside the program file only, so that a portable
// folder carries its own translation.
std::string UserConfigDirectory() { return {}; }

}  // namespace tessmoor
