// One file of the console program hashed: ahead by a helper, or here with a progress line.
#pragma once

#include <cstddef>
#include <vector>

#include "cli/Console.h"
#include "cli/FilesAhead.h"
#include "digest/Checksums.h"

namespace tessmoor {

// The checksums of jobs[index]; throws what opening or hashing threw.
TChecksums ChecksumsOf(const std::vector<TFileJob>& jobs, std::size_t index, TFilesAhead& ahead, TConsole& console);

}  // namespace tessmoor
