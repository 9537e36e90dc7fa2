#include "platform/SystemPathWindows.h"

#include <algorithm>
#include <windows.h>

#include "platform/File.h"
#include "platform/UnicodeWindows.h"

namespace tessmoor {

namespace {

constexpr std::wstring_view kLiteralPrefix = LR"(\\?\)";
constexpr std::wstring_view kDevicePrefix = LR"(\\.\)";
constexpr std::wstring_view kUncPrefix = LR"(\\)";
constexpr std::wstring_view kLiteralUncPrefix = LR"(\\?\UNC\)";

// Resolves a relative path against the current directory and removes "." and ".." (which the
// "\\?\" form would take literally); the path as given when the system cannot resolve it. A
// reserved device name comes back in the "\\.\" form.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);  // too small: the length asked for counts the terminating NUL
    }
}

// An absolute path in the literal form, which the system takes name by name as it stands.
std::wstring Literal(const std::wstring& full) {
    if (full.starts_with(kLiteralPrefix) || full.starts_with(kDevicePrefix)) return full;
    if (full.starts_with(kUncPrefix)) return std::wstring(kLiteralUncPrefix) + full.substr(kUncPrefix.size());
    return std::wstring(kLiteralPrefix) + full;
}

std::optional<std::wstring> WideWithBackslashes(std::string_view utf8Path) {
    if (utf8Path.find('\0') != std::string_view::npos) return std::nullopt;
    std::optional<std::wstring> path = WideFromUtf8(utf8Path);
    if (path) std::replace(path->begin(), path->end(), L'/', L'\\');
    return path;
}

}  // namespace

std::optional<TSystemPath> SystemPath(std::string_view utf8Path) {
    std::optional<std::wstring> path = WideWithBackslashes(utf8Path);
    if (!path) return std::nullopt;
    if (path->empty() || path->starts_with(kLiteralPrefix) || path->starts_with(kDevicePrefix))
        return TSystemPath{std::move(*path)};

    std::wstring full = FullPath(*path);
    if (full.starts_with(kDevicePrefix)) return TSystemPath{std::move(full), true};
    if (full.size() < MAX_PATH || full.starts_with(kLiteralPrefix)) return TSystemPath{std::move(full)};
    return TSystemPath{Literal(full)};
}

bool NamesReservedDevice(const std::string& path) {
    const std::optional<TSystemPath> systemPath = SystemPath(path);
    return systemPath && systemPath->reservedDevice;
}

bool NamesSymbolicLink(const std::string& path) {
    const std::optional<TSystemPath> systemPath = SystemPath(path);
    if (!systemPath || systemPath->text.empty() || systemPath->reservedDevice) return false;
    const DWORD attributes = ::GetFileAttributesW(systemPath->text.c_str());  // of the link itself
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The folder part is resolved as usual; the last name is appended as it stands, since the
// system's resolution would drop its trailing dots and blanks and so name another file.
std::string LiteralPath(const std::string& path) {
    const std::optional<std::wstring> wide = WideWithBackslashes(path);
    if (!wide || wide->empty() || wide->starts_with(kLiteralPrefix) || wide->starts_with(kDevicePrefix))
        return path;
    const std::size_t split = wide->find_last_of(L"\\:");
    const std::wstring folder = split == std::wstring::npos ? std::wstring(L".") : wide->substr(0, split + 1);
    const std::wstring name = split == std::wstring::npos ? *wide : wide->substr(split + 1);
    std::wstring literal;
    if (name.empty() || name == L"." || name == L"..") {
        literal = Literal(FullPath(*wide));
    } else {
        std::wstring full = FullPath(folder);
        if (full.starts_with(kDevicePrefix)) return path;  // a device holds no files
        if (!full.ends_with(L'\\')) full += L'\\';
        literal = Literal(full + name);
    }
    // A current folder whose name UTF-8 cannot carry keeps the path as given.
    return ExactUtf8FromWide(literal).value_or(path);
}

}  // namespace tessmoor
