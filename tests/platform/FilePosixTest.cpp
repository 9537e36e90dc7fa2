#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TemporaryFolder.h"
#include "platform/File.h"

namespace tessmoor::test {
namespace {

class FilePosixTest : public ::testing::Test {
protected:
    TTemporaryFolder folder;
};

// Nobody writes to the FIFO: an open or read that waited for a writer would hang this test.
TEST_F(FilePosixTest, RefusesFifosAndDevicesWithoutReadingThem) {
    const std::string fifo = folder.Utf8("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_THROW(TInputFile{path}, EInOutError) << path;
    }
}

// The system would stop at the NUL and open "existing.bin" instead.
TEST_F(FilePosixTest, RefusesAPathHoldingANul) {
    const std::string existing = folder.Write("existing.bin", "x");
    const std::string path = existing + std::string("\0.txt", 5);
    EXPECT_FALSE(FileExists(path));
    EXPECT_THROW(TInputFile{path}, EInOutError);
}

TEST_F(FilePosixTest, FollowsLinksToWhatTheyName) {
    const std::string target = folder.Write("target.bin", "x");
    const struct {
        const char* name;
        std::string target;
        bool exists;
    } cases[] = {
        {"link to a file", target, true},
        {"link to a folder", folder.MakeFolder("folder"), false},
        {"dangling link", folder.Utf8("missing.bin"), false},
    };
    for (const auto& test : cases) {
        const std::string link = folder.Utf8(std::string(test.name) + ".link");
        ASSERT_EQ(::symlink(test.target.c_str(), link.c_str()), 0);
        EXPECT_EQ(FileExists(link), test.exists) << test.name;
    }
}

// Unlike Windows, POSIX lets another program write to a file that is being read: the stamp is how
// the reader notices.
TEST_F(FilePosixTest, StampChangesWhenAnotherWriterAppends) {
    const std::string path = folder.Write("file.bin", "first");
    TInputFile file(path);
    const std::optional<TFileStamp> before = file.Stamp();
    std::ofstream(path, std::ios::binary | std::ios::app) << " and more";
    const std::optional<TFileStamp> after = file.Stamp();
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->size, before->size + 9);
}

}  // namespace
}  // namespace tessmoor::test
