// Arbitrary bytes as an interface text file, looked up with names taken from the bytes
// themselves (so that lookups also hit): every answer of the reader must equal the model's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "IniModel.h"
#include "texts/IniFiles.h"

namespace {

using tessmoor::TIniFile;
using tessmoor::fuzz::ModelReadText;

constexpr std::size_t kMostNames = 12;

// Where the input is written for the reader, which reads files: memory-backed where possible.
const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/tessmoor-ini-fuzz-" + std::to_string(::getpid()) + ".ini";
    }();
    return path;
}

std::string SwappedCase(std::string name) {
    for (char& byte : name)
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) byte ^= 0x20;
    return name;
}

// Names as the file might hold them: what stands between brackets, before an "=", whole lines
// and pieces of them, untrimmed, in both cases of letters.
std::vector<std::string> NamesFrom(std::string_view bytes) {
    std::vector<std::string> names{"", ";", "MainForm", "lbl_File_Caption"};
    std::size_t start = 0;
    while (start < bytes.size() && names.size() < kMostNames) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (open != std::string_view::npos && close != std::string_view::npos && close > open)
            names.emplace_back(line.substr(open + 1, close - open - 1));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            std::string_view key = line.substr(0, equals);
            while (!key.empty() && static_cast<unsigned char>(key.front()) <= 0x20) key.remove_prefix(1);
            while (!key.empty() && static_cast<unsigned char>(key.back()) <= 0x20) key.remove_suffix(1);
            names.emplace_back(key);
            names.push_back(SwappedCase(std::string(key)));
        }
        names.emplace_back(line.substr(0, 8));
        start = end + 1;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream file(ScratchPath(), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const TIniFile reader(ScratchPath());
    const std::vector<std::string> names = NamesFrom(bytes);
    const std::string fallback("\x01 default \xFF", 12);
    for (const std::string& section : names) {
        for (const std::string& key : names) {
            const std::string read = reader.ReadText(section, key, fallback);
            const std::string expected = ModelReadText(bytes, section, key, fallback);
            if (read != expected) {
                std::fprintf(stderr, "Mismatch for [%s] %s: the reader gives \"%s\", the model \"%s\"\n",
                             section.c_str(), key.c_str(), read.c_str(), expected.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
