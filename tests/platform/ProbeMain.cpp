// Started by the tests, often from a copy in a folder with a non-ASCII name: prints the folder it
// was started from and then its arguments, one per line, all in UTF-8.
#include <cstdio>
#include <string>

#include "platform/Arguments.h"
#include "platform/File.h"
#include "platform/Terminal.h"

int main(int argc, char** argv) {
    tessmoor::PrepareConsole();
    const std::vector<std::string> arguments = tessmoor::ProgramArguments(argc, argv);
    std::string output = tessmoor::ProgramDirectory() + "\n";
    for (std::size_t i = 1; i < arguments.size(); ++i) output += arguments[i] + "\n";
    std::fwrite(output.data(), 1, output.size(), stdout);
    return 0;
}
