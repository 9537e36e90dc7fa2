#include "platform/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/StandardStreams.h"

namespace tessmoor {

namespace {

std::string SystemReason(int code) { return std::strerror(code); }

[[noreturn]] void ThrowOpenError(const std::string& path, const std::string& reason, int code) {
    throw EInOutError(TFileAction::Open, path, reason, code);
}

[[noreturn]] void ThrowOpenError(const std::string& path, int code) { ThrowOpenError(path, SystemReason(code), code); }

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

TFileStamp StampOf(const struct stat& info) {
    return TFileStamp{static_cast<std::uint64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim),
                      static_cast<std::uint64_t>(info.st_ino), static_cast<std::uint64_t>(info.st_dev)};
}

// The system's calls end a path at its first NUL byte, which would name another file.
bool HoldsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

bool IsStream(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

EInOutError OpenError(const std::string& path, int code) {
    return EInOutError(TFileAction::Open, path, SystemReason(code), code);
}

// Why an open of what `info` describes is refused, or nothing: a folder is named as such, and
// the stand-in for a closed standard input is no file at all.
std::optional<EInOutError> Refusal(const std::string& path, const struct stat& info, TFileKinds kinds) {
    if (S_ISDIR(info.st_mode)) return OpenError(path, EISDIR);
    if (S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISFIFO(info.st_mode) && StandsInForMissingInput(info.st_dev, info.st_ino)) return OpenError(path, ENOENT);
    if (kinds == TFileKinds::StreamsToo && IsStream(info.st_mode)) return std::nullopt;
    return EInOutError(TFileAction::Open, path, "Not a regular file", EINVAL);
}

void ExpectAccepted(const std::string& path, const struct stat& info, TFileKinds kinds) {
    if (std::optional<EInOutError> refusal = Refusal(path, info, kinds)) throw std::move(*refusal);
}

// Names that lead to one of the process's own descriptors: what they name depends on what the
// process has open when it opens them. Repeated slashes are one.
bool NamesOwnDescriptor(std::string_view path) {
    std::string plain;
    for (const char c : path)
        if (c != '/' || plain.empty() || plain.back() != '/') plain += c;
    const std::string_view name = plain;
    if (name == "/dev/stdin" || name == "/dev/stdout" || name == "/dev/stderr" || name.starts_with("/dev/fd/"))
        return true;
    if (!name.starts_with("/proc/")) return false;
    std::string_view process = name.substr(6);
    process = process.substr(0, process.find('/'));
    const bool digits = !process.empty() && process.find_first_not_of("0123456789") == std::string_view::npos;
    return (digits || process == "self" || process == "thread-self") &&
           name.substr(6 + process.size()).starts_with("/fd/");
}

int OpenDescriptor(const std::string& path, int extraFlags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | extraFlags);
    if (fd < 0) ThrowOpenError(path, errno);
    return fd;
}

// Large files are read in sequence; for a small one the advice would cost more than it saves.
constexpr off_t kSequentialAdviceFromSize = off_t{1} << 20;

}  // namespace

bool NamesNoFile(const EInOutError& error) {
    return error.Action() == TFileAction::Open && error.SystemCode() == ENOENT;
}

bool LacksDescriptors(const EInOutError& error) {
    return error.Action() == TFileAction::Open && (error.SystemCode() == EMFILE || error.SystemCode() == ENFILE);
}

TLook LookAt(const std::string& path) {
    TLook look;
    if (NamesOwnDescriptor(path)) return look;  // a stream, looked at in its turn
    struct stat info {};
    if (HoldsNul(path) || ::stat(path.c_str(), &info) != 0) {
        const int code = HoldsNul(path) ? EINVAL : errno;
        look.kind = TLookKind::Refused;
        look.failure = OpenError(path, code);
        return look;
    }
    if (S_ISREG(info.st_mode)) {
        look.kind = TLookKind::Regular;
        look.size = static_cast<std::uint64_t>(info.st_size);
        look.stamp = StampOf(info);
    } else if ((look.failure = Refusal(path, info, TFileKinds::StreamsToo))) {
        look.kind = TLookKind::Refused;
    }
    return look;
}

std::string PathTooLongReason() { return SystemReason(ENAMETOOLONG); }

bool FileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && !HoldsNul(path) && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<TFileStamp> CurrentStamp(const std::string& path) {
    struct stat info {};
    if (path.empty() || HoldsNul(path) || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return StampOf(info);
}

std::string LiteralPath(const std::string& path) { return path; }

bool NamesReservedDevice(const std::string&) { return false; }

bool NamesSymbolicLink(const std::string& path) {
    struct stat info {};
    return !path.empty() && !HoldsNul(path) && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Regular files stay non-blocking: a file that calls itself regular but would block (/proc/kmsg)
// then fails its read instead of hanging. Pipes and devices are read blocking, as streams.
TInputFile::TInputFile(const std::string& path, TFileKinds kinds) : TInputFile(path, kNoHandle, true) {
    if (HoldsNul(path)) ThrowOpenError(path, EINVAL);
    // Nothing refused is opened at all: opening a device can have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) ThrowOpenError(path, errno);
    ExpectAccepted(path, info, kinds);
    // A FIFO waits for its writer, as a shell's reader does: opened without blocking, it would
    // end at once. Anything else opens at once without blocking, so nothing here can hang.
    const int fd = OpenDescriptor(path, S_ISFIFO(info.st_mode) ? 0 : O_NONBLOCK);
    handle_ = fd;
    if (::fstat(fd, &info) != 0) ThrowOpenError(path, errno);
    ExpectAccepted(path, info, kinds);  // what was tested may have been replaced meanwhile
    if (S_ISREG(info.st_mode)) {
        stampAtOpen_ = StampOf(info);
#ifdef POSIX_FADV_SEQUENTIAL
        if (info.st_size >= kSequentialAdviceFromSize) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
}

TInputFile::TInputFile(const std::string& path, const TFileStamp& looked) : TInputFile(path, kNoHandle, true) {
    if (HoldsNul(path)) ThrowOpenError(path, EINVAL);
    handle_ = OpenDescriptor(path, O_NONBLOCK);
    stampAtOpen_ = looked;
    if (looked.size > 0) return;
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0) ThrowOpenError(path, errno);
    ExpectAccepted(path, info, TFileKinds::RegularOnly);
    stampAtOpen_ = StampOf(info);
}

// A descriptor 0 that was closed at the start now reads a stand-in, which is no one's input.
TInputFile TInputFile::StandardInput() {
    if (StandardStreamMissing(TStandardStream::Input)) throw EInOutError(TFileAction::Read, "-", SystemReason(EBADF), EBADF);
    return TInputFile("-", STDIN_FILENO, false);
}

void TInputFile::Release() noexcept {
    if (ownsHandle_ && handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
}

std::size_t TInputFile::Read(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    // A pipe or a slow device may deliver less than asked before its end: keep reading so that
    // a short count means the end of the data.
    while (done < size && !ended_) {
        const ssize_t got = ::read(static_cast<int>(handle_), bytes + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            throw EInOutError(TFileAction::Read, path_, SystemReason(code), code);
        }
        if (got == 0) ended_ = true;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t TInputFile::ReadSome(void* buffer, std::size_t size) {
    while (!ended_ && size > 0) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            throw EInOutError(TFileAction::Read, path_, SystemReason(code), code);
        }
        if (got == 0) ended_ = true;
        return static_cast<std::size_t>(got);
    }
    return 0;
}

std::optional<TFileStamp> TInputFile::Stamp() const {
    struct stat info {};
    if (!stampAtOpen_ || ::fstat(static_cast<int>(handle_), &info) != 0) return std::nullopt;
    return StampOf(info);
}

}  // namespace tessmoor
