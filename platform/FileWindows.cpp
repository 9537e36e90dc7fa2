#include "platform/File.h"

#include <algorithm>
#include <utility>
#include <windows.h>

#include "platform/StandardStreams.h"
#include "platform/SystemPathWindows.h"
#include "platform/UnicodeWindows.h"

namespace tessmoor {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::intptr_t FromHandle(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// The system's own text for an error code, e.g. "Access is denied.", without its line end.
std::string SystemReason(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text != nullptr ? std::wstring(text, length) : std::wstring();
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) return "System error " + std::to_string(code);
    return Utf8FromWide(message);
}

[[noreturn]] void ThrowOpenError(const std::string& path, const std::string& reason, DWORD code) {
    throw EInOutError(TFileAction::Open, path, reason, static_cast<int>(code));
}

[[noreturn]] void ThrowOpenError(const std::string& path, DWORD code) {
    ThrowOpenError(path, SystemReason(code), code);
}

bool IsFolder(const std::wstring& systemPath) {
    const DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PipeHasWriter(HANDLE handle) {
    DWORD available = 0;
    return ::GetFileType(handle) == FILE_TYPE_PIPE && ::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr);
}

std::optional<TFileStamp> StampOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        !::GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))
        return std::nullopt;
    const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    // Times in 100 ns since 1601.
    return TFileStamp{join(info.nFileSizeHigh, info.nFileSizeLow),
                      static_cast<std::int64_t>(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
                      static_cast<std::int64_t>(times.ChangeTime.QuadPart),
                      join(info.nFileIndexHigh, info.nFileIndexLow), info.dwVolumeSerialNumber};
}

// ReadFile takes a 32-bit count; larger requests are split.
constexpr std::size_t kLargestRead = 1u << 30;

}  // namespace

bool NamesNoFile(const EInOutError& error) {
    return error.Action() == TFileAction::Open &&
           (error.SystemCode() == ERROR_FILE_NOT_FOUND || error.SystemCode() == ERROR_PATH_NOT_FOUND);
}

bool LacksDescriptors(const EInOutError& error) {
    return error.Action() == TFileAction::Open &&
           (error.SystemCode() == ERROR_TOO_MANY_OPEN_FILES || error.SystemCode() == ERROR_NO_SYSTEM_RESOURCES);
}

// The attributes say what the name is without opening it; a name in the device namespace
// (\\.\PIPE\..., \\.\CON) is a stream, and what TInputFile refuses without opening is refused
// here with the same words.
TLook LookAt(const std::string& path) {
    TLook look;
    look.kind = TLookKind::Refused;
    const std::optional<TSystemPath> systemPath = SystemPath(path);
    if (!systemPath) {
        look.failure = EInOutError(TFileAction::Open, path, "The name is not valid UTF-8 text", ERROR_NO_UNICODE_TRANSLATION);
    } else if (systemPath->reservedDevice) {
        look.failure = EInOutError(TFileAction::Open, path, "The system reserves this name for a device", ERROR_BAD_PATHNAME);
    } else if (systemPath->text.starts_with(LR"(\\.\)")) {
        look.kind = TLookKind::Stream;
    } else {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(systemPath->text.c_str(), GetFileExInfoStandard, &data)) {
            const DWORD code = ::GetLastError();
            look.failure = EInOutError(TFileAction::Open, path, SystemReason(code), static_cast<int>(code));
        } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            look.failure = EInOutError(TFileAction::Open, path, "Is a folder", ERROR_ACCESS_DENIED);
        } else {
            look.kind = TLookKind::Regular;
            look.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
    }
    return look;
}

std::string PathTooLongReason() { return SystemReason(ERROR_FILENAME_EXCED_RANGE); }

bool FileExists(const std::string& path) {
    const std::optional<TSystemPath> systemPath = SystemPath(path);
    if (!systemPath || systemPath->text.empty() || systemPath->reservedDevice) return false;
    const DWORD attributes = ::GetFileAttributesW(systemPath->text.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Asked through a handle that reads attributes only, which no writer's sharing refuses.
std::optional<TFileStamp> CurrentStamp(const std::string& path) {
    const std::optional<TSystemPath> systemPath = SystemPath(path);
    if (!systemPath || systemPath->text.empty() || systemPath->reservedDevice) return std::nullopt;
    const HANDLE handle =
        ::CreateFileW(systemPath->text.c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<TFileStamp> stamp = StampOf(handle);
    ::CloseHandle(handle);
    return stamp;
}

TInputFile::TInputFile(const std::string& path, TFileKinds kinds) : TInputFile(path, kNoHandle, true) {
    const std::optional<TSystemPath> systemPath = SystemPath(path);
    if (!systemPath) ThrowOpenError(path, "The name is not valid UTF-8 text", ERROR_NO_UNICODE_TRANSLATION);
    // "nul.txt" or "C:\src\aux.h" would open the device, not a file of that name: the empty
    // input's checksum, or a wait that never ends. A device is read only when named as one.
    if (systemPath->reservedDevice)
        ThrowOpenError(path, "The system reserves this name for a device", ERROR_BAD_PATHNAME);

    // Others may read the file meanwhile but not write it: a file that is being written is refused
    // rather than hashed half-way, and nobody can change it while it is read.
    const HANDLE handle = ::CreateFileW(systemPath->text.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // The system's reason for a folder is "Access is denied", which would send the user
        // looking for a permission problem.
        if (code == ERROR_ACCESS_DENIED && IsFolder(systemPath->text)) ThrowOpenError(path, "Is a folder", code);
        ThrowOpenError(path, code);
    }
    handle_ = FromHandle(handle);
    // Names such as CON, NUL or a pipe open a device, not a file: a console read would wait for
    // the keyboard and a device might never end. Only the console reads them, as streams.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        if (kinds == TFileKinds::StreamsToo) return;
        ThrowOpenError(path, "Not a regular file", ERROR_INVALID_PARAMETER);
    }
    stampAtOpen_ = StampOf(handle);
}

// The look at the attributes tells no file index, which only an open handle gives.
TInputFile::TInputFile(const std::string& path, const TFileStamp&) : TInputFile(path, TFileKinds::RegularOnly) {}

TInputFile TInputFile::StandardInput() {
    if (StandardStreamMissing(TStandardStream::Input))
        throw EInOutError(TFileAction::Read, "-", SystemReason(ERROR_INVALID_HANDLE), ERROR_INVALID_HANDLE);
    return TInputFile("-", FromHandle(::GetStdHandle(STD_INPUT_HANDLE)), false);
}

void TInputFile::Release() noexcept {
    if (ownsHandle_ && AsHandle(handle_) != INVALID_HANDLE_VALUE) ::CloseHandle(AsHandle(handle_));
    handle_ = kNoHandle;
}

std::size_t TInputFile::Read(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    // A pipe delivers what has been written so far: keep reading so that a short count means the
    // end of the data.
    while (done < size && !ended_) {
        DWORD got = 0;
        const auto ask = static_cast<DWORD>(std::min(size - done, kLargestRead));
        if (!::ReadFile(AsHandle(handle_), bytes + done, ask, &got, nullptr)) {
            const DWORD code = ::GetLastError();
            // The writer closed its end of the pipe: the data is complete.
            if (code == ERROR_BROKEN_PIPE) {
                ended_ = true;
                break;
            }
            throw EInOutError(TFileAction::Read, path_, SystemReason(code), static_cast<int>(code));
        }
        // On a pipe, 0 bytes can be a writer's empty write rather than the end: go on while the
        // pipe still has a writer (a Unix pipe under Wine also ends this way and cannot be asked).
        if (got == 0 && !PipeHasWriter(AsHandle(handle_))) ended_ = true;
        done += got;
    }
    return done;
}

std::size_t TInputFile::ReadSome(void* buffer, std::size_t size) {
    while (!ended_ && size > 0) {
        DWORD got = 0;
        if (!::ReadFile(AsHandle(handle_), buffer, static_cast<DWORD>(std::min(size, kLargestRead)), &got, nullptr)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_BROKEN_PIPE) {
                ended_ = true;
                break;
            }
            throw EInOutError(TFileAction::Read, path_, SystemReason(code), static_cast<int>(code));
        }
        if (got > 0) return got;
        // An empty write of a pipe's writer is no end while the writer is there (see Read).
        if (!PipeHasWriter(AsHandle(handle_))) ended_ = true;
    }
    return 0;
}

std::optional<TFileStamp> TInputFile::Stamp() const {
    if (!stampAtOpen_) return std::nullopt;
    return StampOf(AsHandle(handle_));
}

}  // namespace tessmoor
