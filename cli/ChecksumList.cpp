#include "cli/ChecksumList.h"

#include <optional>

#include "cli/Output.h"

namespace tessmoor {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string LowerCase(std::string_view hex) {
    std::string result(hex);
    for (char& c : result)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Undoes the escapes of a name on a line that starts with a backslash; nothing for an unknown one.
std::optional<std::string> Unescaped(std::string_view name) {
    std::string result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            result += name[i];
            continue;
        }
        if (++i == name.size()) return std::nullopt;
        switch (name[i]) {
        case '\\': result += '\\'; break;
        case 'n': result += '\n'; break;
        case 'r': result += '\r'; break;
        default: return std::nullopt;
        }
    }
    return result;
}

TListLine Malformed() { return {}; }

TListLine Entry(std::string_view file, TAlgorithm algorithm, std::string_view checksum, bool escaped) {
    if (file.empty()) return Malformed();
    std::optional<std::string> name = escaped ? Unescaped(file) : std::optional<std::string>(file);
    if (!name) return Malformed();
    return {TListLineKind::Checksum, std::move(*name), algorithm, LowerCase(checksum)};
}

bool AllHex(std::string_view text) {
    for (const char c : text)
        if (!IsHexDigit(c)) return false;
    return true;
}

// "TAG (FILE) = CHECKSUM"; the name ends at the last ") = ", so it may hold one itself.
std::optional<TListLine> TaggedEntry(std::string_view line, bool escaped) {
    for (const TAlgorithm algorithm : {TAlgorithm::MD5, TAlgorithm::SHA1, TAlgorithm::SHA256}) {
        const std::string opening = std::string(TagOf(algorithm)) + " (";
        if (line.substr(0, opening.size()) != opening) continue;
        const std::string_view rest = line.substr(opening.size());
        const std::size_t end = rest.rfind(") = ");
        if (end == std::string_view::npos) return Malformed();
        const std::string_view checksum = rest.substr(end + 4);
        if (AlgorithmOfLength(checksum.size()) != algorithm || !AllHex(checksum)) return Malformed();
        return Entry(rest.substr(0, end), algorithm, checksum, escaped);
    }
    return std::nullopt;
}

// "CHECKSUM  FILE" or "CHECKSUM *FILE"; like coreutils, also one blank alone before the name.
TListLine PlainEntry(std::string_view line, bool escaped) {
    std::size_t digits = 0;
    while (digits < line.size() && IsHexDigit(line[digits])) ++digits;
    const std::optional<TAlgorithm> algorithm = AlgorithmOfLength(digits);
    if (!algorithm || digits == line.size() || !IsBlank(line[digits])) return Malformed();
    std::size_t name = digits + 1;
    if (name < line.size() && (line[name] == ' ' || line[name] == '*')) ++name;
    return Entry(line.substr(name), *algorithm, line.substr(0, digits), escaped);
}

}  // namespace

TListLine ParseListLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') {
        TListLine skipped;
        skipped.kind = TListLineKind::Skipped;
        return skipped;
    }
    const bool escaped = line.front() == '\\';
    if (escaped) line.remove_prefix(1);
    if (std::optional<TListLine> tagged = TaggedEntry(line, escaped)) return std::move(*tagged);
    return PlainEntry(line, escaped);
}

}  // namespace tessmoor
