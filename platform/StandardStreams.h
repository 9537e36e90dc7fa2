// The three standard streams, made safe before the program opens anything of its own.
#pragma once

namespace tessmoor {

enum class TStandardStream { Input, Output, Error };

// Call first in main, before any file is opened or any thread started. On POSIX a standard
// descriptor (0, 1, 2) that is closed is opened on /dev/null: otherwise the next file the program
// opens would get its number, and standard input would read that file's bytes or standard
// output write into it. On Windows nothing takes a missing handle's place. Either way the stream
// is remembered as missing.
void SecureStandardStreams();

// True when the stream was closed (POSIX) or had no handle (Windows) when the program started:
// reading or writing it must fail, whatever now stands in its place.
bool StandardStreamMissing(TStandardStream stream);

}  // namespace tessmoor
