// The console program, callable in-process so tests can run it without a shell.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/Arguments.h"

namespace tessmoor {

// Arguments without the program name. Returns the exit status: 0 success; 1 a checksum did
// not match (--compare, --check) or --check found a file it could not read; 2 a file could not
// be hashed, `out` could not be written or the command line was wrong.
int RunCli(const std::vector<TProgramArgument>& arguments, std::ostream& out, std::ostream& err,
           bool showProgress);
// The same for arguments that no wildcard matched.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           bool showProgress);

}  // namespace tessmoor
