#include "platform/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessmoor {

namespace {

bool missing[3] = {false, false, false};
// The pipe that stands in for a missing standard input; no other file has its inode.
struct stat standIn {};

// The lower descriptors are open, so the system hands out this very number; dup2 covers a system
// that does not.
void PutInPlace(int opened, int descriptor) {
    if (opened >= 0 && opened != descriptor) {
        ::dup2(opened, descriptor);
        ::close(opened);
    }
}

// An empty pipe whose writing end is closed: it reads as empty, like /dev/null, but unlike
// /dev/null nothing else leads to it, so that /dev/stdin can tell it from a file the user named.
void StandInForInput() {
    int ends[2];
    if (::pipe(ends) != 0) {
        PutInPlace(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        return;
    }
    ::close(ends[1]);
    PutInPlace(ends[0], STDIN_FILENO);
    if (::fstat(STDIN_FILENO, &standIn) != 0 || !S_ISFIFO(standIn.st_mode)) standIn = {};
}

}  // namespace

void SecureStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        missing[descriptor] = true;
        if (descriptor == STDIN_FILENO)
            StandInForInput();
        else
            PutInPlace(::open("/dev/null", O_WRONLY), descriptor);
    }
}

bool StandardStreamMissing(TStandardStream stream) { return missing[static_cast<int>(stream)]; }

bool StandsInForMissingInput(std::uint64_t device, std::uint64_t inode) {
    return missing[STDIN_FILENO] && S_ISFIFO(standIn.st_mode) && device == static_cast<std::uint64_t>(standIn.st_dev) &&
           inode == static_cast<std::uint64_t>(standIn.st_ino);
}

}  // namespace tessmoor
