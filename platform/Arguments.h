// The command line, as the console program needs it on every system.
#pragma once

#include <string>
#include <vector>

namespace tessmoor {

// The program's arguments in UTF-8, its own name first. On Windows they come from the wide
// command line, so any character reaches the program whatever the code page; there, an argument
// holding a lone surrogate (which UTF-8 cannot carry) throws std::runtime_error rather than
// naming some other file, and an argument with '*' or '?' outside quotes is replaced by the
// names it matches (ExpandPattern), as the shell does elsewhere: cmd and PowerShell expand no
// wildcards. Elsewhere `argv` is taken as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tessmoor
