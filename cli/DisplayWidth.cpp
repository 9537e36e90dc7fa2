#include "cli/DisplayWidth.h"

#include <optional>

#include "platform/Terminal.h"
#include "platform/Utf8.h"

namespace tessmoor {

namespace {

struct TRange {
    char32_t first, last;
};

// Where the system has no tables (Windows): combining marks and zero-width characters in common
// use; others count one column, which is never too few.
constexpr TRange kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E},
    {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
    {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji blocks, generously: never fewer
// columns than the C library's tables give.
constexpr TRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23FA},   {0x25FD, 0x25FE},
    {0x2600, 0x27BF},   {0x2B1B, 0x2B55},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DFF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x18DFF},
    {0x1AFF0, 0x1B2FF}, {0x1F000, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool In(const TRange (&ranges)[N], char32_t c) {
    for (const TRange& range : ranges)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

struct TCharacter {
    std::size_t bytes;
    std::size_t columns;
};

// The character at the start of `text` (not empty): its length in bytes and its columns, by the
// system's tables where it has them and calls the character printable, else by those above.
TCharacter CharacterAt(std::string_view text) {
    const std::optional<TUtf8Character> character = Utf8CharacterAt(text);
    if (!character) return {1, 1};
    if (const std::optional<unsigned> columns = SystemColumns(character->code)) return {character->bytes, *columns};
    if (In(kZeroWidth, character->code)) return {character->bytes, 0};
    return {character->bytes, In(kWide, character->code) ? 2u : 1u};
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const TCharacter character = CharacterAt(text.substr(at));
        columns += character.columns;
        at += character.bytes;
    }
    return columns;
}

std::string_view LeadingColumns(std::string_view text, std::size_t columns) {
    std::size_t at = 0;
    while (at < text.size()) {
        const TCharacter character = CharacterAt(text.substr(at));
        if (character.columns > columns) break;
        columns -= character.columns;
        at += character.bytes;
    }
    return text.substr(0, at);
}

std::string_view TrailingColumns(std::string_view text, std::size_t columns) {
    const std::size_t total = DisplayWidth(text);
    if (total <= columns) return text;
    // Characters go from the start until enough columns have; so do the marks that combine with
    // the last of them.
    std::size_t at = 0;
    for (std::size_t dropped = 0; dropped < total - columns;) {
        const TCharacter character = CharacterAt(text.substr(at));
        dropped += character.columns;
        at += character.bytes;
    }
    while (at < text.size() && CharacterAt(text.substr(at)).columns == 0) at += CharacterAt(text.substr(at)).bytes;
    return text.substr(at);
}

}  // namespace tessmoor
