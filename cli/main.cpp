#include <cstdio>
#include <iostream>

#include "cli/Run.h"
#include "platform/Terminal.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tessmoor::RunCli(arguments, std::cout, std::cerr, tessmoor::StandardErrorIsTerminal());
}
