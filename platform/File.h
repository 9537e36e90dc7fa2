// Reading files, the one way the rest of the program touches the file system.
// Paths are UTF-8 everywhere above this layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessmoor {

// An open or a read failed. The message names the file and the system's reason, e.g.
// Unable to open file "/home/user/disk.iso": Permission denied
class EInOutError : public std::runtime_error {
public:
    EInOutError(const std::string& message, int systemCode)
        : std::runtime_error(message), systemCode_(systemCode) {}
    int SystemCode() const noexcept { return systemCode_; }

private:
    int systemCode_;
};

// "Unable to open file "<path>": <reason>"
std::string OpenErrorText(const std::string& path, const std::string& reason);
// "Unable to read file "<path>": <reason>"
std::string ReadErrorText(const std::string& path, const std::string& reason);

// True when the path names an existing entry that is not a folder. On POSIX it must be a
// regular file (after following links): a FIFO or a device is not a file to hash.
bool FileExists(const std::string& path);

// What identifies the content of an open file at one moment: a change of either between the
// start and the end of a read means the file was written meanwhile.
struct TFileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in the system's finest unit
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// A file open for reading, from its start, in sequence. Other programs may read it meanwhile;
// where the system can (Windows), none may write to it. Move-only; closes on destruction.
class TInputFile {
public:
    // Throws EInOutError with OpenErrorText. On POSIX anything but a regular file is refused
    // without being read (a FIFO would block, a device might never end).
    explicit TInputFile(const std::string& path);
    // The process's standard input, read as it comes; it has no stamp.
    static TInputFile StandardInput();

    TInputFile(TInputFile&& other) noexcept;
    TInputFile& operator=(TInputFile&& other) noexcept;
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;
    ~TInputFile();

    // Reads up to `size` bytes; returns how many, 0 only at the end of the data.
    // Throws EInOutError with ReadErrorText.
    std::size_t Read(void* buffer, std::size_t size);
    // Size and modification time now; nothing for a stream such as a pipe.
    std::optional<TFileStamp> Stamp() const;
    const std::string& Path() const noexcept { return path_; }

private:
    TInputFile(std::string path, std::intptr_t handle, bool ownsHandle) noexcept;
    void Release() noexcept;

    // -1 is both POSIX's invalid descriptor and Windows' INVALID_HANDLE_VALUE.
    static constexpr std::intptr_t kNoHandle = -1;

    std::string path_;
    std::intptr_t handle_;  // file descriptor on POSIX, HANDLE on Windows
    bool ownsHandle_;
};

// The running program's directory with its final separator, e.g. "/opt/tessmoor/".
std::string ProgramDirectory();

}  // namespace tessmoor
