#include <iostream>
#include <string>
#include <vector>

#include "cli/Run.h"
#include "platform/Arguments.h"
#include "platform/Terminal.h"

int main(int argc, char** argv) {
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
    return tessmoor::RunCli(arguments, std::cout, std::cerr, tessmoor::StandardErrorIsTerminal());
}
