/*
 * Decodes one UTF-8 character from the front of a byte string under strict checks. The test of a
 * whole text calls that decoder repeatedly, dropping the bytes each character took, until nothing
 * is left or a decode fails.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace tessmoor {

std::optional<TUtf8Character> Utf8CharacterAt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) return TUtf8Character{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;  // below it, the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3Fu);
    }
    // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return TUtf8Character{code, length};
}

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::optional<TUtf8Character> character = Utf8CharacterAt(bytes);
        if (!character) return false;
        bytes.remove_prefix(character->bytes);
    }
    return true;
}

}  // namespace tessmoor
