#include "platform/Arguments.h"

namespace tessmoor {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace tessmoor
