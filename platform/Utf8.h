// UTF-8 read by its strict rules, for code that must tell text from other bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tessmoor {

struct TUtf8Character {
    char32_t code;
    std::size_t bytes;
};

// The character at the start of `text`; nothing when `text` is empty or does not start with a
// whole UTF-8 character: a stray or missing continuation byte, an overlong form, a surrogate or
// a code beyond U+10FFFF.
std::optional<TUtf8Character> Utf8CharacterAt(std::string_view text);

// True when the bytes are UTF-8 text throughout.
bool IsUtf8(std::string_view bytes);

}  // namespace tessmoor
