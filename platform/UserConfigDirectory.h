// The user's own folder for this program's configuration.
#pragma once

#include <string>

namespace tessmoor {

// "<home>/.config/Tessmoor/" on POSIX, with the home folder taken from the user database, never
// from the environment. Empty where there is no such folder: on Windows, where the program's own
// folder is the only place, and for a user without a home folder.
std::string UserConfigDirectory();

}  // namespace tessmoor
