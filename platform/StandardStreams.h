// The three standard streams, made safe before the program opens anything of its own.
#pragma once

#include <cstdint>

namespace tessmoor {

enum class TStandardStream { Input, Output, Error };

// Call first in main, before any file is opened or any thread started. On POSIX a standard
// descriptor (0, 1, 2) that is closed is opened, so that the next file the program opens does not
// get its number (standard input would read that file's bytes, standard output write into it):
// standard input on an empty pipe of its own, which reads as empty, and the others on /dev/null.
// On Windows nothing takes a missing handle's place. Either way the stream is remembered as
// missing.
void SecureStandardStreams();

// True when the stream was closed (POSIX) or had no handle (Windows) when the program started:
// reading or writing it must fail, whatever now stands in its place.
bool StandardStreamMissing(TStandardStream stream);

#ifndef _WIN32
// True for the file (device and inode) that stands in for a standard input closed at the start:
// a name that reaches it, such as /dev/stdin or /dev/fd/0, names no file of the user's.
bool StandsInForMissingInput(std::uint64_t device, std::uint64_t inode);
#endif

}  // namespace tessmoor
