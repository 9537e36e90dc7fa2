#include "platform/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessmoor {

namespace {

std::string SystemReason(int code) { return std::strerror(code); }

[[noreturn]] void ThrowOpenError(const std::string& path, int code) {
    throw EInOutError(OpenErrorText(path, SystemReason(code)), code);
}

std::int64_t ModifiedNanoseconds(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The system's calls end a path at its first NUL byte, which would name another file.
bool HoldsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// Opens a regular file for reading; anything else is refused without being opened for reading.
int OpenRegularFile(const std::string& path) {
    struct stat info {};
    if (HoldsNul(path)) ThrowOpenError(path, EINVAL);
    if (::stat(path.c_str(), &info) != 0) ThrowOpenError(path, errno);
    if (S_ISDIR(info.st_mode)) ThrowOpenError(path, EISDIR);
    if (!S_ISREG(info.st_mode)) throw EInOutError(OpenErrorText(path, "Not a regular file"), EINVAL);

    // O_NONBLOCK keeps the open from hanging if a FIFO took the file's place after the test.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) ThrowOpenError(path, errno);
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        ::close(fd);
        throw EInOutError(OpenErrorText(path, "Not a regular file"), EINVAL);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return fd;
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && !HoldsNul(path) && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TInputFile::TInputFile(const std::string& path) : TInputFile(path, OpenRegularFile(path), true) {}

TInputFile TInputFile::StandardInput() { return TInputFile("-", STDIN_FILENO, false); }

void TInputFile::Release() noexcept {
    if (ownsHandle_ && handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
}

std::size_t TInputFile::Read(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    // A pipe or a slow device may deliver less than asked before its end: keep reading so that
    // a short count means the end of the data.
    while (done < size) {
        const ssize_t got = ::read(static_cast<int>(handle_), bytes + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            throw EInOutError(ReadErrorText(path_, SystemReason(code)), code);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::optional<TFileStamp> TInputFile::Stamp() const {
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return TFileStamp{static_cast<std::uint64_t>(info.st_size), ModifiedNanoseconds(info)};
}

}  // namespace tessmoor
