// --check: the files that checksum lists name, each hashed once for every algorithm its lines
// ask, with coreutils' verdict lines, warnings and exit status.
#pragma once

#include "cli/Console.h"
#include "cli/Options.h"

namespace tessmoor {

// Checks each of options.files as a list. Returns 0 when every listed file was read and
// matched (and, with --strict, every line was well formed), 1 otherwise.
int CheckLists(const TCliOptions& options, TConsole& console);

}  // namespace tessmoor
