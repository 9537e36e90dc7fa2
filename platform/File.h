// Reading files, the one way the rest of the program touches the file system.
// Paths are UTF-8 everywhere above this layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessmoor {

// "Unable to open file "<path>": <reason>"
std::string OpenErrorText(const std::string& path, const std::string& reason);
// "Unable to read file "<path>": <reason>"
std::string ReadErrorText(const std::string& path, const std::string& reason);

enum class TFileAction { Open, Read };

// An open or a read failed. The message names the file and the system's reason, e.g.
// Unable to open file "/home/user/disk.iso": Permission denied
class EInOutError : public std::runtime_error {
public:
    EInOutError(const std::string& message, int systemCode)
        : std::runtime_error(message), systemCode_(systemCode) {}
    // The message made of its parts, which stay available to callers that quote the name
    // their own way.
    EInOutError(TFileAction action, const std::string& path, const std::string& reason, int systemCode)
        : std::runtime_error(action == TFileAction::Open ? OpenErrorText(path, reason) : ReadErrorText(path, reason)),
          systemCode_(systemCode), action_(action), path_(path), reason_(reason), hasParts_(true) {}
    // A message of the caller's own wording, with the parts kept.
    EInOutError(const std::string& message, TFileAction action, const std::string& path, const std::string& reason,
                int systemCode)
        : std::runtime_error(message), systemCode_(systemCode), action_(action), path_(path), reason_(reason),
          hasParts_(true) {}
    int SystemCode() const noexcept { return systemCode_; }
    TFileAction Action() const noexcept { return action_; }
    // Empty when the error was made from a whole message (or names the empty path).
    const std::string& Path() const noexcept { return path_; }
    const std::string& Reason() const noexcept { return reason_; }
    // False when the error was made from a whole message: Action, Path and Reason say nothing.
    bool HasParts() const noexcept { return hasParts_; }

private:
    int systemCode_;
    TFileAction action_ = TFileAction::Open;
    std::string path_;
    std::string reason_;
    bool hasParts_ = false;
};

// True for an open that failed because no file has that name.
bool NamesNoFile(const EInOutError& error);

// True for an open that failed because the process or the system had no descriptor (handle)
// left; the same open can succeed once others are closed.
bool LacksDescriptors(const EInOutError& error);

// No system opens a longer path (Linux stops at 4096 bytes, Windows at 32767 UTF-16 units): a
// name this long can be refused at once, without a copy of it.
constexpr std::size_t kLongestPath = std::size_t{1} << 20;
// The system's reason for a path that is too long, e.g. "File name too long".
std::string PathTooLongReason();

// True when the path names an existing entry that is not a folder. On POSIX it must be a
// regular file (after following links): a FIFO or a device is not a file to hash.
bool FileExists(const std::string& path);

// What identifies the content of an open file at one moment: a change of any member between the
// start and the end of a read means the file was written meanwhile. The modification time can be
// put back by anyone; the status change time cannot, so a rewrite in place still shows.
struct TFileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;      // in the system's finest unit
    std::int64_t statusChanged = 0; // POSIX: ctime; Windows: the change time
    std::uint64_t file = 0;         // POSIX: inode; Windows: file index
    std::uint64_t device = 0;       // POSIX: device; Windows: volume serial number
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

// What an open accepts besides regular files.
enum class TFileKinds {
    RegularOnly,  // anything else is refused without being read (the window)
    StreamsToo,   // pipes and devices are read as streams, as a shell user expects (the console)
};

// What a name is now, seen without opening it.
enum class TLookKind {
    Regular,  // a regular file: it can be read at any time, in any order
    // Read only in its turn, with nothing named after it read before its end: a pipe, a FIFO, a
    // device, or a name of the process's own descriptors (/dev/stdin, /dev/fd/N), whose file
    // depends on what the process has open at the moment.
    Stream,
    Refused,  // no open would read it: no such entry, a folder, a socket
};

struct TLook {
    TLookKind kind = TLookKind::Stream;
    std::uint64_t size = 0;              // of a regular file
    std::optional<TFileStamp> stamp;     // of a regular file, where the look gives all of it (POSIX)
    std::optional<EInOutError> failure;  // why it is refused, as an open would say it
};

// One look at the file system (POSIX: stat), which also tells a missing file without the cost
// of a thrown exception: long lists name them by the million.
TLook LookAt(const std::string& path);

// The stamp of the regular file that the path names now, asked without reading the file;
// nothing when it names none or the system does not tell.
std::optional<TFileStamp> CurrentStamp(const std::string& path);

// The path in the form that reaches exactly the file it names, for names that come from the
// system (a file dialog, a drop, a command line) rather than from typing. On Windows the
// absolute "\\?\" form, in which a last name's trailing dots and blanks are kept and a reserved
// name such as "nul.txt" is a file; elsewhere the path as it is.
std::string LiteralPath(const std::string& path);

// True when the system would open a device rather than a file for this path although it is not
// written as a device: on Windows a reserved name such as "nul" or "C:\src\aux.h"; never
// elsewhere.
bool NamesReservedDevice(const std::string& path);

// True when the path's last name is a symbolic link, whatever it leads to (nothing, for one); on
// Windows any reparse point, such as a symbolic link or a junction.
bool NamesSymbolicLink(const std::string& path);

// A file open for reading, from its start, in sequence. Other programs may read it meanwhile;
// where the system can (Windows), none may write to it. Move-only; closes on destruction.
class TInputFile {
public:
    // Throws EInOutError with OpenErrorText. With RegularOnly, anything but a regular file is
    // refused without being read (a FIFO would block, a device might never end). A regular file
    // never blocks a read: one that would (/proc/kmsg) fails with the system's reason.
    explicit TInputFile(const std::string& path, TFileKinds kinds = TFileKinds::RegularOnly);
    // A regular file that LookAt has just found, opened without a second look: what the look saw
    // is its stamp at the open, so that the check at the end also fails a file replaced or
    // changed since. Something else put in its place meanwhile is opened without waiting and
    // fails that check or its read; for an empty file the kind is checked at once (the read of
    // a device would not end).
    TInputFile(const std::string& path, const TFileStamp& looked);
    // The process's standard input from where it stands, read as it comes; it has no stamp,
    // whatever it is: the shell and other programs may share it. Throws EInOutError when the
    // program started without one (StandardStreamMissing).
    static TInputFile StandardInput();

    TInputFile(TInputFile&& other) noexcept;
    TInputFile& operator=(TInputFile&& other) noexcept;
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;
    ~TInputFile();

    // Reads up to `size` bytes; returns how many, 0 only at the end of the data. Once the
    // data has ended it stays ended (a terminal's end of input is not asked for twice).
    // Throws EInOutError with ReadErrorText.
    std::size_t Read(void* buffer, std::size_t size);
    // The same, but it returns what the source has at once, waiting only while it has nothing:
    // the lines a pipe delivers are taken as they come.
    std::size_t ReadSome(void* buffer, std::size_t size);
    // The stamp now; nothing for a stream such as a pipe or standard input.
    std::optional<TFileStamp> Stamp() const;
    // The stamp taken when the file was opened, without asking the system again.
    const std::optional<TFileStamp>& StampAtOpen() const noexcept { return stampAtOpen_; }
    const std::string& Path() const noexcept { return path_; }

private:
    TInputFile(std::string path, std::intptr_t handle, bool ownsHandle) noexcept;
    void Release() noexcept;

    // -1 is both POSIX's invalid descriptor and Windows' INVALID_HANDLE_VALUE.
    static constexpr std::intptr_t kNoHandle = -1;

    std::string path_;
    std::intptr_t handle_;  // file descriptor on POSIX, HANDLE on Windows
    bool ownsHandle_;
    std::optional<TFileStamp> stampAtOpen_;  // nothing for a stream
    bool ended_ = false;
};

// The running program's directory with its final separator, e.g. "/opt/tessmoor/".
std::string ProgramDirectory();

}  // namespace tessmoor
