// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace tessmoor {

class TTempFolder {
public:
    TTempFolder() {
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() / ("tessmoor-test-" + std::to_string(random()));
        std::filesystem::create_directories(root_);
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The UTF-8 path of an entry in the folder; nothing is created.
    std::string Path(std::string_view name) const { return Utf8(root_ / std::filesystem::path(name)); }

    // Writes the bytes as they stand (no line-end translation) and returns the path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(root_ / std::filesystem::path(name), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    std::string MakeFolder(std::string_view name) const {
        std::filesystem::create_directories(root_ / std::filesystem::path(name));
        return Path(name);
    }

private:
    static std::string Utf8(const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

    std::filesystem::path root_;
};

}  // namespace tessmoor
