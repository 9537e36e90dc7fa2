#include <gtest/gtest.h>
#include <windows.h>

#include "TemporaryFolder.h"
#include "platform/File.h"

namespace tessmoor::test {
namespace {

// An open handle of another program, as CreateFileW gives it.
class THeldFile {
public:
    THeldFile(const std::string& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(PathFromUtf8(path).c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)),
          error_(::GetLastError()) {}
    ~THeldFile() {
        if (IsOpen()) ::CloseHandle(handle_);
    }
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD Error() const { return error_; }

private:
    HANDLE handle_;
    DWORD error_;
};

class FileWindowsTest : public ::testing::Test {
protected:
    TTemporaryFolder folder;
};

// A download still being written must give an error, never the checksum of half a file.
TEST_F(FileWindowsTest, RefusesAFileThatAWriterHolds) {
    const std::string path = folder.Write("download.iso", "half of it");
    const THeldFile writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.IsOpen());

    EXPECT_TRUE(FileExists(path)) << "the test for existence opens nothing";
    try {
        TInputFile file(path);
        FAIL() << "opened a file that is being written";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.SystemCode(), ERROR_SHARING_VIOLATION);
        const std::string prefix = "Unable to open file \"" + path + "\": ";
        const std::string message = error.what();
        EXPECT_EQ(message.substr(0, prefix.size()), prefix);
        EXPECT_GT(message.size(), prefix.size() + 5) << "the system's reason is missing: " << message;
    }
}

TEST_F(FileWindowsTest, SharesReadingButNotWriting) {
    const std::string path = folder.Write("file.bin", "content");
    const THeldFile otherReader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(otherReader.IsOpen());
    TInputFile file(path);

    const THeldFile secondReader(path, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_TRUE(secondReader.IsOpen());
    const THeldFile writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

// Each of these would name another file if it were converted loosely or cut at the NUL.
TEST_F(FileWindowsTest, RefusesPathsThatAreNotValidUtf8) {
    const std::string existing = folder.Write("name", "x");
    const std::string cases[] = {
        existing + std::string("\0.bin", 5),  // the system would stop at the NUL
        folder.Utf8("") + "\xFF",             // not a UTF-8 byte
        folder.Utf8("") + "na\xC3",           // cut inside a character
        folder.Utf8("") + "\xC0\xAF",         // overlong "/"
        folder.Utf8("") + "\xED\xA0\x80",     // a surrogate
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_THROW(TInputFile{path}, EInOutError) << path;
    }
}

TEST_F(FileWindowsTest, RefusesDevicesWithoutReadingThem) {
    for (const char* device : {"NUL", "CON", "CONIN$"}) EXPECT_THROW(TInputFile{device}, EInOutError) << device;
}

std::string ReadWhole(TInputFile& file) {
    std::string content;
    std::string buffer(100, '\0');
    while (const std::size_t got = file.Read(buffer.data(), buffer.size())) content.append(buffer, 0, got);
    return content;
}

// Asked of the system itself: which names it maps to devices differs between versions.
bool SystemMapsToDevice(const std::string& path) {
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(PathFromUtf8(path).c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH && std::wstring_view(full, length).starts_with(L"\\\\.\\");
}

// A real file with a device's name, such as the header "aux.h": the plain name would read the
// device (an empty checksum for "nul.txt", a wait without end for "com1.txt"); only the literal
// form reaches the file.
TEST_F(FileWindowsTest, ANameTheSystemTakesForADeviceIsRefusedUnlessGivenLiterally) {
    EXPECT_TRUE(SystemMapsToDevice("NUL")) << "every Windows maps NUL";
    for (const char* name : {"nul", "con", "nul.txt", "aux.h", "com1.txt", "lpt1.log"}) {
        const std::string path = folder.Write(name, name);
        const std::string literal = LiteralPath(path);
        EXPECT_TRUE(literal.starts_with("\\\\?\\")) << literal;
        TInputFile real(literal);
        EXPECT_EQ(ReadWhole(real), name);
        if (!SystemMapsToDevice(path)) continue;
        EXPECT_FALSE(FileExists(path)) << name;
        EXPECT_FALSE(CurrentStamp(path).has_value()) << name;
        try {
            TInputFile device(path, TFileKinds::StreamsToo);
            ADD_FAILURE() << "opened the device for " << name;
        } catch (const EInOutError& error) {
            EXPECT_EQ(std::string(error.what()), OpenErrorText(path, "The system reserves this name for a device"));
            EXPECT_FALSE(NamesNoFile(error)) << "a device name is an error, not a missing file";
        }
    }
    TInputFile named(R"(\\.\NUL)", TFileKinds::StreamsToo);  // a device named as one on purpose
    char byte = 0;
    EXPECT_EQ(named.Read(&byte, 1), 0u);
}

// The system's usual resolution drops a last name's trailing dots and blanks: "dot.txt." would be
// "dot.txt", another file.
TEST_F(FileWindowsTest, TheLiteralFormReachesANameWithTrailingDotsOrBlanks) {
    folder.Write("dot.txt", "without the dot");
    folder.Write("space.txt", "without the blank");
    const struct {
        const char* name;
        const char* usual;
    } cases[] = {{"dot.txt.", "without the dot"}, {"space.txt ", "without the blank"}};
    for (const auto& test : cases) {
        const std::string path = folder.Write(test.name, test.name);
        TInputFile literal(LiteralPath(path));
        EXPECT_EQ(ReadWhole(literal), test.name);
        TInputFile usual(path);
        EXPECT_EQ(ReadWhole(usual), test.usual) << "typed paths keep the system's usual meaning";
    }
}

TEST(LiteralPath, IsAbsoluteAndKeepsFormsThatAreLiteralAlready) {
    std::wstring here(::GetCurrentDirectoryW(0, nullptr), L'\0');
    here.resize(::GetCurrentDirectoryW(static_cast<DWORD>(here.size()), here.data()));
    if (!here.ends_with(L'\\')) here += L'\\';
    const std::string hereUtf8 = Utf8FromPath(std::filesystem::path(here));
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"C:/data/dot.txt.", R"(\\?\C:\data\dot.txt.)"},
        {"C:\\data\\old\\..\\disk.iso ", R"(\\?\C:\data\disk.iso )"},
        {"dot.txt.", R"(\\?\)" + hereUtf8 + "dot.txt."},
        {"//server/share/dot.txt.", R"(\\?\UNC\server\share\dot.txt.)"},
        {R"(\\?\C:\kept.)", R"(\\?\C:\kept.)"},
        {R"(\\.\COM1)", R"(\\.\COM1)"},
        {"", ""},
    };
    for (const auto& test : cases) EXPECT_EQ(LiteralPath(test.path), test.expected) << test.path;
}

TEST_F(FileWindowsTest, CallsAFolderAFolder) {
    const std::string path = folder.MakeFolder("folder");
    try {
        TInputFile file(path);
        FAIL() << "opened a folder";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), OpenErrorText(path, "Is a folder"));
    }
}

TEST_F(FileWindowsTest, TakesForwardSlashes) {
    const std::string content = "slashes";
    std::string path = folder.Write("file.bin", content);
    std::replace(path.begin(), path.end(), '\\', '/');
    EXPECT_TRUE(FileExists(path));
    TInputFile file(path);
    std::string buffer(100, '\0');
    EXPECT_EQ(buffer.substr(0, file.Read(buffer.data(), buffer.size())), content);
}

}  // namespace
}  // namespace tessmoor::test
