/*
 * Converts strings between UTF-8 and UTF-16 with two system calls each way: the first, given no
 * buffer, returns the length, and the second fills a string of that size. Both functions from
 * UTF-16 share one helper and differ in the flag that makes a lone surrogate an error.
 */
#include "platform/UnicodeWindows.h"

#include <climits>
#include <windows.h>

namespace tessmoor {

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
    // The system call fails on a length of zero, which would look like invalid text.
    if (text.empty()) return std::wstring();
    if (text.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(text.size());
    const int wideLength = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (wideLength <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), wideLength);
    return wide;
}

namespace {

std::optional<std::string> ConvertToUtf8(std::wstring_view text, DWORD flags) {
    if (text.empty()) return std::string();
    // One UTF-16 unit becomes at most three bytes, so the length below fits an int.
    if (text.size() > INT_MAX / 3) return std::nullopt;
    const int length = static_cast<int>(text.size());
    const int utf8Length = ::WideCharToMultiByte(CP_UTF8, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0) return std::nullopt;
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    ::WideCharToMultiByte(CP_UTF8, flags, text.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::optional<std::string> ExactUtf8FromWide(std::wstring_view text) {
    return ConvertToUtf8(text, WC_ERR_INVALID_CHARS);
}

std::string Utf8FromWide(std::wstring_view text) { return ConvertToUtf8(text, 0).value_or(std::string()); }

}  // namespace tessmoor
