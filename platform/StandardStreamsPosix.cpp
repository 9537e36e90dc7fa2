#include "platform/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessmoor {

namespace {

bool missing[3] = {false, false, false};

}  // namespace

void SecureStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        missing[descriptor] = true;
        // The lower descriptors are open, so the system hands out this very number; dup2 covers
        // a system that does not.
        const int null = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != descriptor) {
            ::dup2(null, descriptor);
            ::close(null);
        }
    }
}

bool StandardStreamMissing(TStandardStream stream) { return missing[static_cast<int>(stream)]; }

}  // namespace tessmoor
