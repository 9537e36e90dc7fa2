// Runs a command line through the shell, for the cases that compare the real program with
// coreutils. POSIX only.
#pragma once

#include <string>

namespace tessmoor {

struct TShellResult {
    int status;  // the exit status, or -1 when the command did not exit normally
    std::string out;
};

TShellResult Shell(const std::string& command);

// The text as one shell word, in single quotes.
std::string Quoted(const std::string& text);

}  // namespace tessmoor
