// Conversions between the program's UTF-8 and the UTF-16 of the Windows system calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessmoor {

// Nothing when the text is not valid UTF-8: a guess would name some other file.
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// Nothing when the text holds a lone surrogate, which UTF-8 cannot carry.
std::optional<std::string> ExactUtf8FromWide(std::wstring_view text);

// For texts that are shown rather than used as names: a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace tessmoor
