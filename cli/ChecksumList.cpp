#include "cli/ChecksumList.h"

#include <algorithm>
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

// Text up to its first NUL byte, where coreutils' C strings end.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Undoes the escapes \\, \n and \r in place and returns the name; nothing for another escape, a
// backslash at the end or a NUL byte.
std::optional<std::string_view> UnescapedInPlace(std::span<char> name) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '\0') return std::nullopt;
        if (c == '\\') {
            if (++i == name.size()) return std::nullopt;
            switch (name[i]) {
            case '\\': c = '\\'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            default: return std::nullopt;
            }
        }
        name[written++] = c;
    }
    return std::string_view(name.data(), written);
}

std::optional<std::string_view> Name(std::span<char> name, bool escaped) {
    if (escaped) return UnescapedInPlace(name);
    return UpToNul(std::string_view(name.data(), name.size()));
}

bool AllHex(std::string_view text) { return std::all_of(text.begin(), text.end(), IsHexDigit); }

TListLine Malformed() { return {}; }

TListLine Entry(std::string_view file, TAlgorithm algorithm, std::string_view checksum, bool fromStandardInput) {
    if (fromStandardInput && file == "-") return Malformed();
    return {TListLineKind::Checksum, file, algorithm, LowerCase(checksum)};
}

// After "TAG (" or "TAG(": "FILE) = CHECKSUM", the name up to the last ")".
TListLine Tagged(std::span<char> rest, TAlgorithm algorithm, bool escaped, bool fromStandardInput) {
    const std::string_view text(rest.data(), rest.size());
    const std::size_t close = text.rfind(')');
    if (close == std::string_view::npos) return Malformed();
    std::size_t at = close + 1;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size() || text[at] != '=') return Malformed();
    ++at;
    while (at < text.size() && IsBlank(text[at])) ++at;
    const std::string_view checksum = UpToNul(text.substr(at));
    if (AlgorithmOfLength(checksum.size()) != algorithm || !AllHex(checksum)) return Malformed();
    const std::optional<std::string_view> name = Name(rest.first(close), escaped);
    if (!name) return Malformed();
    return Entry(*name, algorithm, checksum, fromStandardInput);
}

// coreutils' tags, and "SHA2-256", which OpenSSL 3's dgst writes for SHA-256.
struct TTag {
    std::string_view tag;
    TAlgorithm algorithm;
};
constexpr TTag kTags[] = {
    {"MD5", TAlgorithm::MD5},
    {"SHA1", TAlgorithm::SHA1},
    {"SHA256", TAlgorithm::SHA256},
    {"SHA2-256", TAlgorithm::SHA256},
};

bool IsSkipped(std::string_view line) {
    if (line.empty() || line.front() == '#') return true;
    // Beyond coreutils, which counts them as malformed: blank lines and indented comments.
    const std::size_t text = line.find_first_not_of(" \t");
    return text == std::string_view::npos || line[text] == '#';
}

}  // namespace

TListLine TListParser::Parse(std::span<char> line, bool fromStandardInput) {
    // coreutils looks for a comment before it takes off the carriage return.
    if (!line.empty() && line.front() != '#' && line.back() == '\r') line = line.first(line.size() - 1);
    if (IsSkipped(std::string_view(line.data(), line.size()))) {
        TListLine skipped;
        skipped.kind = TListLineKind::Skipped;
        return skipped;
    }
    std::size_t at = 0;
    while (IsBlank(line[at])) ++at;  // the line holds more than blanks
    const bool escaped = line[at] == '\\';
    if (escaped) ++at;
    const std::string_view text(line.data() + at, line.size() - at);
    for (const auto& [tag, algorithm] : kTags) {
        if (!text.starts_with(tag)) continue;
        // Any blanks before "(": RHash pads its tags to one width ("MD5   (FILE) = ...").
        std::size_t open = tag.size();
        while (open < text.size() && IsBlank(text[open])) ++open;
        if (open == text.size() || text[open] != '(') return Malformed();
        return Tagged(line.subspan(at + open + 1), algorithm, escaped, fromStandardInput);
    }
    return Untagged(line.subspan(at), escaped, fromStandardInput);
}

// "CHECKSUM", a blank, then the name: after "  " or " *" in the two-character form, at once in
// the one-blank form.
TListLine TListParser::Untagged(std::span<char> line, bool escaped, bool fromStandardInput) {
    const std::string_view text(line.data(), line.size());
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] != '\0' && !IsBlank(text[digits])) ++digits;
    // A blank must follow, and at least one character after it.
    if (digits + 1 >= text.size() || !IsBlank(text[digits])) return Malformed();
    const std::string_view checksum = text.substr(0, digits);
    const std::optional<TAlgorithm> algorithm = AlgorithmOfLength(checksum.size());
    if (!algorithm || !AllHex(checksum)) return Malformed();

    std::size_t name = digits + 1;
    const bool oneBlank = text.size() - name == 1 || (text[name] != ' ' && text[name] != '*');
    if (oneBlank) {
        // Refused after the other form: an attacker's leading blank must not pick another file.
        if (form_ == TUntaggedForm::TwoCharacters) return Malformed();
        form_ = TUntaggedForm::OneBlank;
    } else if (form_ != TUntaggedForm::OneBlank) {
        form_ = TUntaggedForm::TwoCharacters;
        ++name;
    }
    const std::optional<std::string_view> file = Name(line.subspan(name), escaped);
    if (!file) return Malformed();
    return Entry(*file, *algorithm, checksum, fromStandardInput);
}

}  // namespace tessmoor
