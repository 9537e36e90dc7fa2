/*
 * Answers one lookup in the text of an INI file by a single pass from top to bottom. The bytes are
 * cut into lines, each line is trimmed, and section headers switch the search on and off until the
 * key turns up or the section ends. The pieces are views into the caller's bytes, and only the
 * returned text is a copy. Whatever is not found gives the default value.
 */
#include "IniModel.h"

#include <vector>

namespace tessmoor::fuzz {

namespace {

// Bytes 0x00 to 0x20 go from both ends; everything from 0x80 up stays.
std::string_view Trimmed(std::string_view text) {
    // The casts to unsigned matter where char is signed: bytes from 0x80 up would be negative
    // there and count as blanks.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    return text.substr(first, last - first);
}

// Only ASCII letters are folded, independent of the locale.
char Lower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte; }

bool SameName(std::string_view written, std::string_view asked) {
    if (written.size() != asked.size()) return false;
    for (std::size_t i = 0; i < asked.size(); ++i)
        if (Lower(written[i]) != Lower(asked[i])) return false;
    return true;
}

bool CanBeFound(std::string_view name) { return !name.empty() && name[0] != ';'; }

// A line ends at CR, at LF, or at CR LF; bytes after the last end make one more line.
std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const char byte = bytes[at];
        if (byte == '\n' || byte == '\r') {
            lines.push_back(bytes.substr(start, at - start));
            // CR LF is stepped over as one end: in "a\r\nb" the next line starts at 3, not at 2
            // with an empty line between.
            at += (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ? 2 : 1;
            start = at;
        } else {
            ++at;
        }
    }
    if (start != bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// Takes off one matching pair at most. The size check keeps a lone quote from pairing with itself.
std::string WithoutQuotes(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
    return std::string(quoted ? value.substr(1, value.size() - 2) : value);
}

}  // namespace

std::string ModelReadText(std::string_view bytes, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
    if (!CanBeFound(section) || !CanBeFound(key)) return std::string(defaultValue);
    std::vector<std::string_view> lines = Lines(bytes);
    // The UTF-8 mark must go before the trimming, which keeps such bytes; it would otherwise hide
    // a "[" at the start.
    if (!lines.empty() && lines[0].substr(0, 3) == "\xEF\xBB\xBF") lines[0].remove_prefix(3);

    bool inside = false;  // within the first section of the asked name
    for (const std::string_view raw : lines) {
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
            if (inside) break;  // later sections of the same name are never searched
            inside = SameName(line.substr(1, line.size() - 2), section);
            continue;
        }
        // The first "=" divides the line, so "a=b=c" gives the key "a" the value "b=c".
        const std::size_t equals = line.find('=');
        if (inside && equals != std::string_view::npos && SameName(Trimmed(line.substr(0, equals)), key))
            return WithoutQuotes(Trimmed(line.substr(equals + 1)));
    }
    return std::string(defaultValue);
}

}  // namespace tessmoor::fuzz
