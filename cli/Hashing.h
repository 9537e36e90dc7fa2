// One file of the console program hashed: ahead by a helper, or here with a progress line.
#pragma once

#include "cli/Console.h"
#include "cli/FilesAhead.h"
#include "digest/Checksums.h"

namespace tessmoor {

// The checksums of a job taken from `ahead`; throws what looking at, opening or hashing it threw.
// What is known is shown before a file is opened here, since a stream may wait for its writer.
// When the open finds no descriptor free, the helpers are stopped (freeing theirs) and it is
// tried again.
TChecksums ChecksumsOf(TTakenJob& taken, TFilesAhead& ahead, TConsole& console);

}  // namespace tessmoor
