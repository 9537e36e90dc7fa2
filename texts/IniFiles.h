// Reading INI files: sections of "key=value" entries, looked up by name with a default.
// Texts are byte strings, passed on as they stand; the reader never writes a file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessmoor {

// A source of texts looked up by section and key.
class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string path) : fileName_(std::move(path)) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    // The value of the entry, or `defaultValue` when there is none.
    virtual std::string ReadText(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const = 0;
    const std::string& FileName() const noexcept { return fileName_; }

private:
    std::string fileName_;
};

// One "key=value" entry, both trimmed.
struct TIniFileKey {
    std::string key;
    std::string value;
};

// Entries in file order. Duplicates stay: a lookup takes the first match.
class TIniFileKeyList {
public:
    void Add(std::string key, std::string value);
    // The first entry whose key matches (ASCII letters in any case), or nullptr.
    const TIniFileKey* Find(std::string_view key) const;
    const std::vector<TIniFileKey>& Items() const noexcept { return items_; }

private:
    std::vector<TIniFileKey> items_;
};

// One section: its name exactly as written between the brackets, and its entries.
struct TIniFileSection {
    std::string name;
    TIniFileKeyList keys;
};

// Sections in file order. A name may come twice: a lookup takes the first match.
class TIniFileSectionList {
public:
    TIniFileSection& Add(std::string name);
    // The first section whose name matches (ASCII letters in any case), or nullptr.
    const TIniFileSection* Find(std::string_view name) const;
    const std::vector<TIniFileSection>& Items() const noexcept { return items_; }

private:
    std::vector<TIniFileSection> items_;
};

// An INI file loaded whole at construction; no file stays open afterwards.
class TIniFile : public TCustomIniFile {
public:
    // A missing file, or a folder in its place, gives an empty reader. A file that exists but
    // cannot be opened throws EInOutError with the text: Unable to open file "<path>" (the error
    // keeps the path and the system's reason as its parts).
    explicit TIniFile(const std::string& path);

    std::string ReadText(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override;
    const TIniFileSectionList& Sections() const noexcept { return sections_; }

private:
    TIniFileSectionList sections_;
};

}  // namespace tessmoor
