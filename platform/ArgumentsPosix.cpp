/*
 * Copies the argc entries of argv into owned strings and leaves matchedFile empty, since nothing
 * here matches wildcards.
 */
#include "platform/Arguments.h"

namespace tessmoor {

std::vector<TProgramArgument> ExpandedArguments(int argc, char** argv) {
    std::vector<TProgramArgument> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back({argv[i], std::nullopt});
    return arguments;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace tessmoor
