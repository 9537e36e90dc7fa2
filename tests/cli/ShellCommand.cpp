/*
 * Runs command lines through the shell, collecting their standard output, and quotes text for use
 * in them.
 */
#include "ShellCommand.h"

#include <cstdio>

#include <sys/wait.h>

namespace tessmoor {

TShellResult Shell(const std::string& command) {
    TShellResult result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code itself.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::string& text) {
    std::string result = "'";
    // A single quote closes the quoting, adds an escaped quote and reopens: it's becomes
    // 'it'\''s'.
    for (const char c : text) result += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace tessmoor
