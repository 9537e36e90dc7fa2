#include "platform/StandardStreams.h"

#include <windows.h>

namespace tessmoor {

namespace {

bool missing[3] = {false, false, false};

}  // namespace

// A handle is either there or not: the system hands out no numbers that a file could take.
void SecureStandardStreams() {
    const DWORD kinds[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int stream = 0; stream < 3; ++stream) {
        const HANDLE handle = ::GetStdHandle(kinds[stream]);
        missing[stream] = handle == nullptr || handle == INVALID_HANDLE_VALUE;
    }
}

bool StandardStreamMissing(TStandardStream stream) { return missing[static_cast<int>(stream)]; }

}  // namespace tessmoor
