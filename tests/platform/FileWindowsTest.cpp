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
