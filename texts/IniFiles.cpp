#include "texts/IniFiles.h"

#include "platform/File.h"

namespace tessmoor {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Control bytes and the blank; bytes from 0x80 up belong to UTF-8 text and stay.
bool IsTrimmed(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

char AsciiUpper(char byte) { return (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : byte; }

// Only a-z and A-Z are folded: other bytes, UTF-8 letters included, must be equal exactly.
bool NamesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// An empty name or one that reads as a comment can never be found.
bool IsSearchable(std::string_view name) { return !name.empty() && name.front() != ';'; }

// Lines end at CR, LF or CR LF, in any mix; a final line end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

TIniFileSectionList Parse(std::string_view bytes) {
    std::vector<std::string_view> lines = SplitLines(bytes);
    if (!lines.empty() && lines.front().starts_with(kUtf8ByteOrderMark))
        lines.front().remove_prefix(kUtf8ByteOrderMark.size());

    TIniFileSectionList sections;
    TIniFileSection* current = nullptr;  // entries before the first header belong to none
    for (std::string_view raw : lines) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &sections.Add(std::string(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) continue;
        current->keys.Add(std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))));
    }
    return sections;
}

// "text" and 'text' lose their quotes; anything else, a lone or mismatched quote included, stays.
std::string Unquoted(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string ReadWhole(const std::string& path) {
    TInputFile file = [&] {
        try {
            return TInputFile(path);
        } catch (const EInOutError& error) {
            throw EInOutError("Unable to open file \"" + path + "\"", TFileAction::Open, path, error.Reason(),
                              error.SystemCode());
        }
    }();
    std::string bytes;
    char buffer[8192];
    while (const std::size_t got = file.Read(buffer, sizeof buffer)) bytes.append(buffer, got);
    return bytes;
}

}  // namespace

void TIniFileKeyList::Add(std::string key, std::string value) {
    items_.push_back({std::move(key), std::move(value)});
}

const TIniFileKey* TIniFileKeyList::Find(std::string_view key) const {
    if (!IsSearchable(key)) return nullptr;
    for (const TIniFileKey& item : items_)
        if (NamesMatch(item.key, key)) return &item;
    return nullptr;
}

TIniFileSection& TIniFileSectionList::Add(std::string name) {
    items_.push_back({std::move(name), {}});
    return items_.back();
}

const TIniFileSection* TIniFileSectionList::Find(std::string_view name) const {
    if (!IsSearchable(name)) return nullptr;
    for (const TIniFileSection& item : items_)
        if (NamesMatch(item.name, name)) return &item;
    return nullptr;
}

TIniFile::TIniFile(const std::string& path) : TCustomIniFile(path) {
    // No file, or a folder in its place, is no error: every lookup gives its default.
    if (FileExists(path)) sections_ = Parse(ReadWhole(path));
}

std::string TIniFile::ReadText(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
    const TIniFileSection* found = sections_.Find(section);
    const TIniFileKey* entry = found != nullptr ? found->keys.Find(key) : nullptr;
    return entry != nullptr ? Unquoted(entry->value) : defaultValue;
}

}  // namespace tessmoor
