// Makes an existing file really fail to open while the object lives, also for root, who ignores
// file permissions:
// - on Windows the file is held open without sharing, so any other open fails as in use;
// - on POSIX the process's descriptor limit is lowered to the descriptors already open, so the
//   next open fails with "Too many open files". Looking at the file (stat) still works.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tessmoor {

#ifdef _WIN32

class TOpenFailure {
public:
    explicit TOpenFailure(const std::string& path) {
        const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
        handle_ = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~TOpenFailure() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    TOpenFailure(const TOpenFailure&) = delete;
    TOpenFailure& operator=(const TOpenFailure&) = delete;

private:
    HANDLE handle_;
};

#else

class TOpenFailure {
public:
    explicit TOpenFailure(const std::string& /*path*/) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // open() takes the lowest free descriptor; with the limit at that number it has none.
        const int probe = ::dup(0);
        ::close(probe);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(probe);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~TOpenFailure() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    TOpenFailure(const TOpenFailure&) = delete;
    TOpenFailure& operator=(const TOpenFailure&) = delete;

private:
    rlimit saved_{};
};

#endif

// True when no handle or descriptor of this process refers to the file.
inline bool IsClosedEverywhere(const std::string& path) {
#ifdef _WIN32
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
#else
    const std::filesystem::path file = std::filesystem::canonical(path);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        if (std::filesystem::read_symlink(entry.path(), error) == file) return false;
    }
    return true;
#endif
}

}  // namespace tessmoor
