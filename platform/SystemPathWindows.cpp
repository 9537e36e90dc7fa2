#include "platform/SystemPathWindows.h"

#include <algorithm>
#include <windows.h>

#include "platform/UnicodeWindows.h"

namespace tessmoor {

namespace {

constexpr std::wstring_view kLiteralPrefix = LR"(\\?\)";
constexpr std::wstring_view kDevicePrefix = LR"(\\.\)";
constexpr std::wstring_view kUncPrefix = LR"(\\)";
constexpr std::wstring_view kLiteralUncPrefix = LR"(\\?\UNC\)";

// Resolves a relative path against the current directory and removes "." and ".." (which the
// "\\?\" form would take literally); the path as given when the system cannot resolve it.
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

}  // namespace

std::optional<std::wstring> SystemPath(std::string_view utf8Path) {
    if (utf8Path.find('\0') != std::string_view::npos) return std::nullopt;
    std::optional<std::wstring> path = WideFromUtf8(utf8Path);
    if (!path) return std::nullopt;
    std::replace(path->begin(), path->end(), L'/', L'\\');
    if (path->empty() || path->starts_with(kLiteralPrefix) || path->starts_with(kDevicePrefix)) return path;

    std::wstring full = FullPath(*path);
    if (full.size() < MAX_PATH || full.starts_with(kLiteralPrefix) || full.starts_with(kDevicePrefix))
        return full;
    if (full.starts_with(kUncPrefix)) return std::wstring(kLiteralUncPrefix) + full.substr(kUncPrefix.size());
    return std::wstring(kLiteralPrefix) + full;
}

}  // namespace tessmoor
