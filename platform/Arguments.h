// The command line, as the console program needs it on every system.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessmoor {

struct TProgramArgument {
    // As typed; for a name that a wildcard matched, the folder part as typed and the name found.
    std::string text;
    // Only for a name that a wildcard matched: the path that reaches exactly that file, on Windows
    // the literal "\\?\" form, in which "dot.txt." is not "dot.txt". Such a name is a file's real
    // name, never an option or "-" for standard input.
    std::optional<std::string> matchedFile;
};

// The program's arguments in UTF-8, its own name first. On Windows they come from the wide
// command line, so any character reaches the program whatever the code page; there, an argument
// holding a lone surrogate (which UTF-8 cannot carry) throws std::runtime_error rather than
// naming some other file, and an argument with '*' or '?' outside quotes is replaced by the
// names it matches (ExpandPattern), as the shell does elsewhere: cmd and PowerShell expand no
// wildcards. Elsewhere `argv` is taken as it is.
std::vector<TProgramArgument> ExpandedArguments(int argc, char** argv);

// Their texts alone, for a program that opens every name from the command line literally.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tessmoor
