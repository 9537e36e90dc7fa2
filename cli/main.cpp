#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Run.h"
#include "platform/Arguments.h"
#include "platform/DescriptorOutput.h"
#include "platform/StandardStreams.h"
#include "platform/Terminal.h"

int main(int argc, char** argv) {
    tessmoor::SecureStandardStreams();  // before anything can open a file or start a thread
    tessmoor::PrepareConsole();
    std::ios::sync_with_stdio(false);
    std::vector<std::string> arguments;
    try {
        arguments = tessmoor::ProgramArguments(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "tessmoor-cli: " << error.what() << "\n";
        return 2;
    }
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's own name
    tessmoor::TDescriptorOutput standardOutput;
    std::ostream out(&standardOutput);
    const int status = tessmoor::RunCli(arguments, out, std::cerr, tessmoor::StandardErrorIsTerminal());
    if (standardOutput.Failed()) return status;  // reported already
    // Closing can report what writing did not, on a network file system.
    if (!standardOutput.Close()) {
        std::cerr << "tessmoor-cli: write error: " << standardOutput.Failure() << "\n";
        return 2;
    }
    return status;
}
