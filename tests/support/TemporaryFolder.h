// Files for one test in a fresh folder that is removed, with everything in it, at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

namespace tessmoor::test {

// UTF-8 text to a path and back; on Windows a path holds UTF-16.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

// A path that the system takes at any length: on Windows the "\\?\" form of an absolute path,
// made here by hand so that the fixtures do not rely on the code under test.
std::filesystem::path AnyLengthPath(const std::filesystem::path& absolute);

class TTemporaryFolder {
public:
    TTemporaryFolder();
    ~TTemporaryFolder();
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The UTF-8 path of `name` inside the folder.
    std::string Utf8(std::string_view name) const;
    // Writes a file and returns its UTF-8 path. `name` may hold folders, which must exist.
    std::string Write(std::string_view name, std::string_view content) const;
    std::string Write(std::string_view name, const std::vector<std::uint8_t>& content) const;
    // Creates a folder and returns its UTF-8 path.
    std::string MakeFolder(std::string_view name) const;

private:
    std::filesystem::path path_;
};

}  // namespace tessmoor::test
