#include "HostileEntries.h"

#ifndef _WIN32

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessmoor::test {

namespace {

constexpr uid_t kNobody = 65534;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

std::string MakeSocket(const std::string& path) {
    // A socket's address holds about a hundred bytes: a longer path (a deep TMPDIR) is reached
    // through the folder's descriptor in /proc, which makes it short.
    const std::size_t slash = path.rfind('/');
    int folder = -1;
    std::string addressPath = path;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path && slash != std::string::npos) {
        folder = ::open(path.substr(0, slash + 1).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) Fail("open the folder of " + path);
        addressPath = "/proc/self/fd/" + std::to_string(folder) + path.substr(slash);
    }
    if (addressPath.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, addressPath.c_str(), addressPath.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0) Fail("socket");
    const int bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindError = errno;
    ::close(socket);  // the entry stays in the folder
    if (folder >= 0) ::close(folder);
    errno = bindError;
    if (bound != 0) Fail("bind " + path);
    return path;
}

std::string TooLongPathTo(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) throw std::runtime_error("not an absolute path: " + file);
    std::string path = file.substr(0, slash + 1);
    while (path.size() + file.size() - slash <= PATH_MAX) path += "./";
    return path + file.substr(slash + 1);
}

TDeniedReading::TDeniedReading() {
    if (::geteuid() != 0) return;  // the mode alone refuses everyone else
    previous_ = static_cast<uid_t>(::setfsuid(kNobody));
    switched_ = true;
}

TDeniedReading::~TDeniedReading() {
    if (switched_) ::setfsuid(previous_);
}

bool TDeniedReading::InForce() const {
    // setfsuid with an invalid identity changes nothing and tells the current one.
    return ::geteuid() != 0 || static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
}

std::string Unreadable(const std::string& file) {
    if (::chmod(file.c_str(), 0) != 0) Fail("chmod " + file);
    return file;
}

}  // namespace tessmoor::test

#endif
