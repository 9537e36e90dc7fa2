/*
 * Checks the translation of UTF-8 paths into absolute UTF-16 Windows paths, and the telling of
 * names that Windows maps to devices. Expected values are mostly literal, but those for relative
 * paths are built from the process's current directory, so the tests depend on it staying put
 * while they run. Accepted paths are compared as text and by their device flag; refused ones must
 * give an empty optional. No file is created or opened.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/File.h"
#include "platform/SystemPathWindows.h"

namespace tessmoor::test {
namespace {

std::wstring CurrentDirectory() {
    // With no buffer the call returns the size including the closing NUL, with one the length
    // without it: for "C:\data" 8, then 7, so the second resize drops the NUL.
    std::wstring directory(::GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(::GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}

// `count` folder names of 50 characters, separated by `separator`.
template <typename Char>
std::basic_string<Char> Folders(int count, Char separator) {
    std::basic_string<Char> path;
    // Each folder adds 51 characters, its separator included, so the result ends in one and a file
    // name can follow directly. Six folders make 306, past the classic limit by themselves; five
    // still give 3 + 255 + 8 = 266 with "C:\" and "disk.iso".
    for (int i = 0; i < count; ++i) path += std::basic_string<Char>(50, static_cast<Char>('a' + i)) + separator;
    return path;
}

TEST(SystemPath, GivesTheAbsoluteUtf16PathInTheFormTheSystemTakesAtAnyLength) {
    const std::wstring here = CurrentDirectory();
    // Only a drive's root, such as "C:\", already ends in a backslash; a second one would spoil
    // the expected text.
    const std::wstring separator = here.ends_with(L'\\') ? L"" : L"\\";
    const std::string deep = Folders(6, '/');
    const std::wstring deepWide = Folders(6, L'\\');
    const struct {
        const char* name;
        std::string path;
        std::wstring expected;
    } cases[] = {
        {"forward slashes", "C:/data/disk.iso", L"C:\\data\\disk.iso"},
        {"dots resolved", "C:\\data\\.\\old\\..\\disk.iso", L"C:\\data\\disk.iso"},
        {"relative", "sub/disk.iso", here + separator + L"sub\\disk.iso"},
        {"non-ASCII", "C:/prüfsumme-✓.bin", L"C:\\pr\u00fcfsumme-\u2713.bin"},
        // 259 characters is the longest classic path.
        {"259 characters", "C:/" + std::string(256, 'x'), L"C:\\" + std::wstring(256, L'x')},
        {"260 characters", "C:/" + std::string(257, 'x'), L"\\\\?\\C:\\" + std::wstring(257, L'x')},
        {"long", "C:/" + deep + "disk.iso", L"\\\\?\\C:\\" + deepWide + L"disk.iso"},
        {"long with dots", "C:/" + deep + "../disk.iso",
         L"\\\\?\\C:\\" + Folders(5, L'\\') + L"disk.iso"},
        {"long relative", deep + "disk.iso", L"\\\\?\\" + here + separator + deepWide + L"disk.iso"},
        {"long share", "//server/share/" + deep + "disk.iso",
         L"\\\\?\\UNC\\server\\share\\" + deepWide + L"disk.iso"},
        {"long form kept", "\\\\?\\C:\\" + std::string(300, 'x'), L"\\\\?\\C:\\" + std::wstring(300, L'x')},
        {"device kept", "\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0"},
        {"empty", "", L""},
    };
    for (const auto& test : cases) {
        const std::optional<TSystemPath> path = SystemPath(test.path);
        // Stops the test here, since the next lines dereference the optional.
        ASSERT_TRUE(path.has_value()) << test.name;
        EXPECT_EQ(path->text, test.expected) << test.name;
        // False even for "\\.\PhysicalDrive0", which is written as a device to begin with.
        EXPECT_FALSE(path->reservedDevice) << test.name;
    }
}

TEST(SystemPath, TellsANameThatTheSystemMapsToADevice) {
    for (const char* name : {"NUL", "con"}) {
        const std::optional<TSystemPath> path = SystemPath(name);
        ASSERT_TRUE(path.has_value()) << name;
        EXPECT_TRUE(path->reservedDevice) << name;
        EXPECT_TRUE(path->text.starts_with(L"\\\\.\\")) << name;
    }
}

// What the window asks of a name that came from the system and names no file in its literal form.
TEST(SystemPath, NamesReservedDeviceOnlyForADeviceNotWrittenAsOne) {
    for (const char* name : {"nul", "C:\\data\\NUL", "C:/data/Con"}) EXPECT_TRUE(NamesReservedDevice(name)) << name;
    // The literal "\\?\" form keeps "nul" an ordinary name, and "null.txt" and "config.ini" merely
    // begin like a device.
    for (const char* name : {"\\\\.\\nul", "\\\\?\\C:\\data\\nul", "C:\\data\\null.txt", "C:\\data\\config.ini", ""})
        EXPECT_FALSE(NamesReservedDevice(name)) << name;
}

TEST(SystemPath, RefusesTextThatIsNotUtf8OrHoldsANul) {
    // In turn: a byte UTF-8 never uses, a lead byte without its continuation, the surrogate U+D800
    // encoded, and a NUL inside the name, kept by the explicit length of 12.
    for (const std::string& path : {std::string("C:/a\xFF"), std::string("C:/a\xC3"), std::string("C:/\xED\xA0\x80"),
                                   std::string("C:/name\0.txt", 12)})
        EXPECT_FALSE(SystemPath(path).has_value()) << path;
}

}  // namespace
}  // namespace tessmoor::test
