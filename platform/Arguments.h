// The command line and the console, as the console program needs them on every system.
#pragma once

#include <string>
#include <vector>

namespace tessmoor {

// The program's arguments in UTF-8, its own name first. On Windows they come from the wide
// command line, so any character reaches the program whatever the code page; there, an argument
// holding a lone surrogate (which UTF-8 cannot carry) throws std::runtime_error rather than
// naming some other file. Elsewhere `argv` is taken as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Sets the console up before anything is read or printed: on Windows, standard input and output
// carry bytes unchanged (a piped file is hashed exactly, lines end in "\n" as on other systems)
// and a console shows the UTF-8 output as such. Nothing to do elsewhere.
void PrepareConsole();

}  // namespace tessmoor
