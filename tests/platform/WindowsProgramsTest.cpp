// The Windows programs as built: their version records, manifest and icon, and the console
// program started with a non-ASCII file name.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <windows.h>

#include "RunProgram.h"
#include "TemporaryFolder.h"
#include "cli/Output.h"

namespace tessmoor::test {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Utf16(std::string_view ascii) {
    std::string bytes;
    for (const char c : ascii) bytes += {c, '\0'};
    return bytes;
}

// The value of a string in the version record: the key in UTF-16 with its NUL, padding to the
// next 32-bit boundary, then the value up to its NUL. Nothing when the key is missing.
std::optional<std::string> VersionString(const std::string& bytes, std::string_view key) {
    std::size_t at = bytes.find(Utf16(key) + std::string(2, '\0'));
    if (at == std::string::npos) return std::nullopt;
    at += (key.size() + 1) * 2;
    at = (at + 3) & ~std::size_t{3};
    std::string value;
    for (; at + 1 < bytes.size() && (bytes[at] != '\0' || bytes[at + 1] != '\0'); at += 2) value += bytes[at];
    return value;
}

struct TFixedVersions {
    std::uint32_t fileMost, fileLeast, productMost, productLeast;
};

// The numeric versions of the record, found behind the record's signature 0xFEEF04BD.
std::optional<TFixedVersions> FixedVersions(const std::string& bytes) {
    const std::size_t at = bytes.find("\xBD\x04\xEF\xFE");
    if (at == std::string::npos || at + 24 > bytes.size()) return std::nullopt;
    TFixedVersions versions{};
    std::memcpy(&versions, bytes.data() + at + 8, sizeof versions);  // after signature and structure version
    return versions;
}

struct TProgram {
    const char* path;
    const char* originalFilename;
    const char* internalName;
    const char* description;
};

const TProgram kPrograms[] = {
    {WINDOW_STAND_IN_EXE, "Tessmoor.exe", "Tessmoor", ""},
    {CLI_EXE, "tessmoor-cli.exe", "tessmoor-cli",
     "Tessmoor console companion: checksums of files on the command line"},
};

TEST(WindowsPrograms, CarryTheirVersionRecords) {
    for (const TProgram& program : kPrograms) {
        const std::string bytes = ReadBytes(program.path);
        ASSERT_FALSE(bytes.empty()) << program.path;
        const std::pair<const char*, std::string> strings[] = {
            {"Comments", "Calculates MD5-, SHA1 and SHA256 checksums"},
            {"CompanyName", "Tessmoor developers"},
            {"FileDescription", program.description},
            {"FileVersion", "1.1.0.0"},
            {"InternalName", program.internalName},
            {"LegalCopyright", "Copyright (c) Tessmoor developers"},
            {"LegalTrademarks", ""},
            {"OriginalFilename", program.originalFilename},
            {"ProductName", "Tessmoor"},
            {"ProductVersion", ""},
        };
        for (const auto& [key, value] : strings) EXPECT_EQ(VersionString(bytes, key), value) << program.path << " " << key;

        const std::optional<TFixedVersions> versions = FixedVersions(bytes);
        ASSERT_TRUE(versions.has_value()) << program.path;
        EXPECT_EQ(versions->fileMost, 0x00010001u) << "file version 1.1";
        EXPECT_EQ(versions->fileLeast, 0x00000000u) << "file version .0.0";
        EXPECT_EQ(versions->productMost, 0u) << "product version 0.0";
        EXPECT_EQ(versions->productLeast, 0u) << "product version .0.0";
    }
}

TEST(WindowsPrograms, CarryTheManifest) {
    const char* const entries[] = {
        R"(level="asInvoker")",
        R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
        ">true</longPathAware>",
        ">PerMonitorV2, PerMonitor</dpiAwareness>",
        ">UTF-8</activeCodePage>",
    };
    for (const TProgram& program : kPrograms) {
        const std::string bytes = ReadBytes(program.path);
        for (const char* entry : entries) EXPECT_NE(bytes.find(entry), std::string::npos) << program.path << ": " << entry;
    }
}

#pragma pack(push, 2)
struct TIconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD size;
    WORD id;
};
#pragma pack(pop)

// Read through the system's own resource loader, as the shell and Qt read it.
TEST(WindowsPrograms, TheWindowCarriesTheIconInSixSizes) {
    const HMODULE module = ::LoadLibraryExW(PathFromUtf8(WINDOW_STAND_IN_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    const HRSRC found = ::FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const WORD*>(::LockResource(::LoadResource(module, found)));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group[2], 6) << "number of images";
    const auto* entries = reinterpret_cast<const TIconGroupEntry*>(group + 3);
    const int sizes[] = {256, 128, 64, 48, 32, 16};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[i].width == 0 ? 256 : entries[i].width, sizes[i]);
        EXPECT_EQ(entries[i].bitsPerPixel, 32);
    }
    ::FreeLibrary(module);
}

// The file name reaches the program intact whatever the code page, and the lines end as on any
// other system.
TEST(WindowsPrograms, TheConsoleProgramTakesANonAsciiFileName) {
    const TTemporaryFolder folder;
    const std::string path = folder.Write("prüfsumme-✓.bin", "abc");
    const TProgramResult result = RunProgram(CLI_EXE, {"--sha256", path});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, PlainLine("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", path));
}

// cmd passes wildcards on: the program expands those outside quotes, in the order dir shows, and
// keeps a pattern that matches nothing as it is written.
TEST(WindowsPrograms, TheConsoleProgramExpandsWildcardsOutsideQuotes) {
    const TTemporaryFolder folder;
    const std::string b = folder.Write("b.txt", "abc");
    const std::string a = folder.Write("A.txt", "abc");
    std::string in = "\"";  // the folder quoted, the pattern not
    in += Utf8FromPath(folder.Path());
    in += "\"\\";
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const struct {
        std::string arguments;
        int exitCode;
        std::string output;
    } cases[] = {
        {"--sha256 " + in + "*.txt", 0, PlainLine(abc, a) + PlainLine(abc, b)},
        {"--sha256 " + in + "?.t?t", 0, PlainLine(abc, a) + PlainLine(abc, b)},
        {"--sha256 \"" + folder.Utf8("*.txt") + "\"", 2, ""},  // quoted: a name, and no file has it
        {"--sha256 " + in + "*.none", 2, ""},
    };
    for (const auto& c : cases) {
        const TProgramResult result = RunProgramWithCommandLine(CLI_EXE, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(result.output, c.output) << c.arguments;
    }
}

// A name that a wildcard matched is the file of exactly that name: "dot.txt." is not "dot.txt",
// "-" is no standard input, and the names are shown as found. The patterns match as cmd's dir
// and the C runtime match them; the "?" of a "\\?\" folder is no wildcard.
TEST(WindowsPrograms, TheConsoleProgramReadsTheFilesAWildcardMatched) {
    const TTemporaryFolder folder;
    const struct {
        const char* name;
        const char* sha256;  // of the name's one-character content
    } files[] = {
        {"-", "6b86b273ff34fce19d6b804eff5a3f5747ada4eaa22f1d49c01e52ddb7875b4b"},
        {"dot.txt", "d4735e3a265e16eee03f59718b9b5d03019c07d8b6c51f90da3a666eec13ab35"},
        {"dot.txt.", "4e07408562bedb8b60ce05c1decfe3ad16b72230967de01f640b7e4729b49fce"},
        {"README", "4b227777d4dd1fc61c6f884f48641d02b4d121d3fd328cb08b5531fcacdabf8a"},
        {"space.txt", "ef2d127de37b942baad06145e54b0c619a1f22327b2ebbcfbec78f5564afe39d"},
        {"space.txt ", "e7f6c011776e8db7cd330b54174fd76f7d0216b612387a5ffcfb81e6f0919683"},
    };
    for (std::size_t i = 0; i < std::size(files); ++i) folder.Write(files[i].name, std::string(1, static_cast<char>('1' + i)));
    const std::string in = Utf8FromPath(folder.Path()) + "\\";
    const std::string literalIn = "\\\\?\\" + in;
    const std::string quotedIn = std::string("\"").append(Utf8FromPath(folder.Path())).append("\"\\");  // the folder quoted, the pattern not
    const auto lines = [&](const std::string& shownFolder, std::initializer_list<std::size_t> which) {
        std::string text;
        for (const std::size_t i : which) text += PlainLine(files[i].sha256, shownFolder + files[i].name);
        return text;
    };
    const struct {
        std::string arguments;
        std::string output;
        bool fromFolder = false;  // run with the folder as the current one
    } cases[] = {
        {"--sha256 *", lines("", {0, 1, 2, 3, 4, 5}), true},
        {"--sha256 -- ?", lines("", {0}), true},
        {"--sha256 " + quotedIn + "*", lines(in, {0, 1, 2, 3, 4, 5})},
        {"--sha256 -- " + quotedIn + "*", lines(in, {0, 1, 2, 3, 4, 5})},
        {"--sha256 " + quotedIn + "*.*", lines(in, {0, 1, 2, 3, 4, 5})},
        {"--sha256 " + quotedIn + "*.", lines(in, {0, 3})},
        {"--sha256 " + quotedIn + "*.txt?", lines(in, {1, 4, 5})},
        {"--sha256 " + quotedIn + "?", lines(in, {0})},
        {"--sha256 " + literalIn + "*", lines(literalIn, {0, 1, 2, 3, 4, 5})},
        {"--sha256 \"" + literalIn.substr(0, literalIn.size() - 1) + "\"\\dot*", lines(literalIn, {1, 2})},
    };
    std::wstring previous(::GetCurrentDirectoryW(0, nullptr), L'\0');
    previous.resize(::GetCurrentDirectoryW(static_cast<DWORD>(previous.size()), previous.data()));
    for (const auto& c : cases) {
        ASSERT_TRUE(::SetCurrentDirectoryW(c.fromFolder ? folder.Path().c_str() : previous.c_str()));
        // Without a standard input: a name taken for it would fail rather than wait.
        const TProgramResult result = RunProgramWithCommandLine(CLI_EXE, c.arguments, false);
        EXPECT_EQ(result.exitCode, 0) << c.arguments;
        EXPECT_EQ(result.output, c.output) << c.arguments;
    }
    ::SetCurrentDirectoryW(previous.c_str());
}

// Asked of the system itself: which names it maps to devices differs between versions.
bool SystemMapsToDevice(const std::string& path) {
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(PathFromUtf8(path).c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH && std::wstring_view(full, length).starts_with(L"\\\\.\\");
}

// A real file named like a device (the header "aux.h") is an error naming it, as an argument and
// as a line of a list, wherever the system would open the device instead (the empty input's
// checksum for "nul.txt", a wait without end for "com1.txt"); its literal form reaches the file.
TEST(WindowsPrograms, TheConsoleProgramRefusesNamesTheSystemTakesForDevices) {
    const TTemporaryFolder folder;
    for (const char* name : {"nul.txt", "aux.h", "com1.txt"}) {
        const std::string path = folder.Write(name, "abc");
        const std::string literal = "\\\\?\\" + path;
        const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        const bool device = SystemMapsToDevice(path);
        const TProgramResult plain = RunProgram(CLI_EXE, {"--sha256", path});
        EXPECT_EQ(plain.exitCode, device ? 2 : 0) << name;
        EXPECT_EQ(plain.output, device ? "" : PlainLine(abc, path)) << name;
        EXPECT_EQ(RunProgram(CLI_EXE, {"--sha256", literal}).output, PlainLine(abc, literal)) << name;

        const std::string list = folder.Write("list of " + std::string(name), PlainLine(abc, path) + PlainLine(abc, literal));
        const TProgramResult checked = RunProgram(CLI_EXE, {"-c", list});
        EXPECT_EQ(checked.exitCode, device ? 1 : 0) << name;
        EXPECT_EQ(checked.output, (device ? path + ": FAILED open or read\n" : path + ": OK\n") + literal + ": OK\n") << name;
    }
}

// Started without a standard input handle (as a service may be), "-" is an error naming it;
// the other files still get their checksums.
TEST(WindowsPrograms, TheConsoleProgramWithoutStandardInputRefusesDash) {
    const TTemporaryFolder folder;
    const std::string abc = folder.Write("abc.txt", "abc");
    const TProgramResult result = RunProgramWithCommandLine(CLI_EXE, "--sha256 - \"" + abc + "\"", false);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output, PlainLine("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", abc));
}

}  // namespace
}  // namespace tessmoor::test
