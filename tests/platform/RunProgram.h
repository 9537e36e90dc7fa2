// Starts a program with arguments, as a shell would, and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace tessmoor::test {

struct TProgramResult {
    int exitCode = -1;
    std::string output;  // standard output, byte for byte
};

// `program` and `arguments` are UTF-8. On Windows the arguments are quoted into one command line
// the way the C runtime and CommandLineToArgvW split it again. Throws std::runtime_error when the
// program cannot be started.
TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

#ifdef _WIN32
// The same with the arguments written as they would be typed in cmd, quotes and all; started
// without a standard input handle when not `withStandardInput`.
TProgramResult RunProgramWithCommandLine(const std::string& program, const std::string& arguments,
                                         bool withStandardInput = true);
#endif

}  // namespace tessmoor::test
