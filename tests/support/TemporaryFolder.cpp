/*
 * Gives a test its own randomly named folder below the system's temporary one, puts files and
 * folders into it and deletes the whole tree on destruction. Names come in as UTF-8 and are joined
 * to the folder's path. Writing and removing go through AnyLengthPath, while callers get back the
 * plain path without the Windows prefix.
 */
#include "TemporaryFolder.h"

#include <fstream>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tessmoor::test {

namespace fs = std::filesystem;

fs::path PathFromUtf8(std::string_view text) {
    // The char8_t string marks the bytes as UTF-8; from plain char, Windows would decode them in
    // its narrow code page.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Utf8FromPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

fs::path AnyLengthPath(const fs::path& absolute) {
#ifdef _WIN32
    // Windows takes a path with this prefix literally, so dots and forward slashes must be
    // resolved before it is added.
    return fs::path(L"\\\\?\\" + absolute.lexically_normal().make_preferred().wstring());
#else
    return absolute;
#endif
}

TTemporaryFolder::TTemporaryFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = fs::temp_directory_path() / ("tessmoor-test-" + std::to_string(random()));
        // False means that the name is already taken, so another number is tried; other failures
        // throw at once.
        if (fs::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

namespace {

#ifdef _WIN32
// std::filesystem::remove_all of MinGW's libstdc++ gives up on paths beyond 260 characters.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two entries would walk the same folders again without end.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}
#else
void RemoveTree(const fs::path& folder) {
    // This runs in a destructor, where an escaping exception would end the program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
#endif

}  // namespace

TTemporaryFolder::~TTemporaryFolder() { RemoveTree(AnyLengthPath(path_)); }

std::string TTemporaryFolder::Utf8(std::string_view name) const { return Utf8FromPath(path_ / PathFromUtf8(name)); }

std::string TTemporaryFolder::Write(std::string_view name, std::string_view content) const {
    const fs::path path = path_ / PathFromUtf8(name);
    std::ofstream file(AnyLengthPath(path), std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Flushing brings out write errors still hidden by the buffer; a failed open also ends here,
    // as the stream is then already in a failed state.
    if (!file.flush()) throw std::runtime_error("cannot write " + Utf8FromPath(path));
    return Utf8FromPath(path);
}

std::string TTemporaryFolder::Write(std::string_view name, const std::vector<std::uint8_t>& content) const {
    return Write(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string TTemporaryFolder::MakeFolder(std::string_view name) const {
    const fs::path path = path_ / PathFromUtf8(name);
    fs::create_directory(AnyLengthPath(path));
    return Utf8FromPath(path);
}

}  // namespace tessmoor::test
