// File system entries that a checksum tool must survive without reading them or lying about
// them: sockets, paths beyond the system's limit, and files that the test itself cannot read.
// POSIX only; Windows has its own ways of refusing a file.
#pragma once

#ifndef _WIN32

#include <string>
#include <sys/types.h>

namespace tessmoor::test {

// Creates a listening-capable Unix socket at `path` and returns the path.
std::string MakeSocket(const std::string& path);

// The same file as `file`, named by a path longer than the system's limit (PATH_MAX, 4096 bytes
// on Linux) by repeating "./" in front of its name. The system refuses it with ENAMETOOLONG.
std::string TooLongPathTo(const std::string& file);

// While the object lives, the calling thread (and only it) is refused reading a file whose
// mode is 000, also when the tests run as root, who ignores permissions: root's thread takes
// the file-system identity of "nobody", which drops its power to override them. Other threads,
// the window's among them, keep root's rights and still see the file.
class TDeniedReading {
public:
    TDeniedReading();
    ~TDeniedReading();
    TDeniedReading(const TDeniedReading&) = delete;
    TDeniedReading& operator=(const TDeniedReading&) = delete;

    // False when the thread could not take another identity: the test cannot show the refusal.
    bool InForce() const;

private:
    bool switched_ = false;
    uid_t previous_ = 0;
};

// Clears every permission bit of `file` and returns its path.
std::string Unreadable(const std::string& file);

}  // namespace tessmoor::test

#endif
