#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "HostileEntries.h"
#include "TemporaryFolder.h"
#include "platform/DescriptorOutput.h"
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

// The console reads what the user names: a FIFO once its writer comes, a device to its end.
TEST_F(FilePosixTest, StreamsAreOpenedWhenAskedForAndHaveNoStamp) {
    const std::string fifo = folder.Utf8("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "through the pipe"; });
    TInputFile pipe(fifo, TFileKinds::StreamsToo);
    char buffer[64];
    EXPECT_EQ(std::string(buffer, pipe.Read(buffer, sizeof buffer)), "through the pipe");
    EXPECT_FALSE(pipe.StampAtOpen());
    EXPECT_FALSE(pipe.Stamp());
    writer.join();

    TInputFile device("/dev/null", TFileKinds::StreamsToo);
    EXPECT_EQ(device.Read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(device.Stamp());
    EXPECT_THROW(TInputFile(folder.Path().string(), TFileKinds::StreamsToo), EInOutError);
}

// One look tells what a name is without opening it; the names of the process's own descriptors
// are streams whatever they lead to now.
TEST_F(FilePosixTest, LookAtTellsWhatANameIsWithoutOpeningIt) {
    const std::string fifo = folder.Utf8("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = folder.Write("file.bin", "12345");
    const struct {
        std::string path;
        TLookKind kind;
        std::string reason;
    } cases[] = {
        {file, TLookKind::Regular, ""},
        {fifo, TLookKind::Stream, ""},
        {"/dev/null", TLookKind::Stream, ""},
        {"/dev/stdin", TLookKind::Stream, ""},
        {"//dev//fd/0", TLookKind::Stream, ""},
        {"/proc/self/fd/1", TLookKind::Stream, ""},
        {"/proc/1/fd/7", TLookKind::Stream, ""},
        {folder.Utf8("missing"), TLookKind::Refused, "No such file or directory"},
        {"", TLookKind::Refused, "No such file or directory"},
        {folder.Path().string(), TLookKind::Refused, "Is a directory"},
        {MakeSocket(folder.Utf8("socket")), TLookKind::Refused, "Not a regular file"},
    };
    for (const auto& c : cases) {
        const TLook look = LookAt(c.path);
        EXPECT_EQ(look.kind, c.kind) << c.path;
        EXPECT_EQ(look.failure ? look.failure->Reason() : "", c.reason) << c.path;
        if (look.failure) {
            EXPECT_EQ(look.failure->Path(), c.path);
        }
    }
    const TLook regular = LookAt(file);
    EXPECT_EQ(regular.size, 5u);
    ASSERT_TRUE(regular.stamp);
    EXPECT_EQ(regular.stamp, TInputFile(file).StampAtOpen());
}

// A file opened after its look is held to what the look saw: replaced since, by a file or by a
// FIFO that nobody writes to (opened without waiting), its stamp differs at the end; an empty
// file replaced by a device, whose read would never end, is refused at once.
TEST_F(FilePosixTest, AFileOpenedAfterItsLookIsCheckedAgainstWhatTheLookSaw) {
    const std::string path = folder.Write("file.bin", "looked at");
    const TLook look = LookAt(path);
    ASSERT_TRUE(look.stamp);
    {
        TInputFile unchanged(path, *look.stamp);
        EXPECT_EQ(unchanged.Stamp(), look.stamp);
    }
    std::filesystem::remove(path);
    folder.Write("file.bin", "replaced!");
    {
        TInputFile replaced(path, *look.stamp);
        EXPECT_NE(replaced.Stamp(), replaced.StampAtOpen());
    }
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        TInputFile fifo(path, *look.stamp);
        EXPECT_NE(fifo.Stamp(), fifo.StampAtOpen());
    }
    const std::string empty = folder.Write("empty", "");
    const TLook emptyLook = LookAt(empty);
    ASSERT_TRUE(emptyLook.stamp);
    std::filesystem::remove(empty);
    std::filesystem::create_symlink("/dev/zero", empty);
    EXPECT_THROW(TInputFile(empty, *emptyLook.stamp), EInOutError);
}

// /proc/kmsg says it is a regular file, yet a read waits for the next kernel message. It may
// hold messages first (read here, as a log reader would); then the read fails instead of hanging.
TEST_F(FilePosixTest, ARegularFileWhoseReadWouldBlockFailsWithTheReason) {
    std::optional<TInputFile> file;
    try {
        file.emplace("/proc/kmsg");
    } catch (const EInOutError&) {
        GTEST_SKIP() << "/proc/kmsg cannot be opened here";
    }
    std::string buffer(1 << 16, '\0');
    try {
        while (file->Read(buffer.data(), buffer.size()) > 0) {
        }
        ADD_FAILURE() << "the kernel's log came to an end";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.SystemCode(), EAGAIN);
        EXPECT_EQ(error.Path(), "/proc/kmsg");
    }
}

// A rewrite in place with the modification time put back still changes the stamp.
TEST_F(FilePosixTest, StampShowsARewriteWhoseModificationTimeWasPutBack) {
    const std::string path = folder.Write("file.bin", "first version");
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path);
    TInputFile file(path);
    ASSERT_TRUE(file.StampAtOpen());
    EXPECT_EQ(file.Stamp(), file.StampAtOpen());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the change time's clock is coarse
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << "other";
    std::filesystem::last_write_time(path, modified);
    const std::optional<TFileStamp> after = file.Stamp();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size, file.StampAtOpen()->size);
    EXPECT_EQ(after->modified, file.StampAtOpen()->modified);
    EXPECT_NE(after, file.StampAtOpen());
}

// Every failed write keeps the system's reason; a good descriptor gets every byte in order.
TEST(DescriptorOutput, KeepsTheReasonOfAFailedWrite) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    {
        TDescriptorOutput output(full);
        std::ostream out(&output);
        out << "some text" << std::flush;
        EXPECT_FALSE(out);
        EXPECT_EQ(output.Failure(), "No space left on device");
        EXPECT_FALSE(output.Close());
    }

    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    {
        TDescriptorOutput output(ends[1]);
        std::ostream out(&output);
        out << "nobody reads this" << std::flush;
        EXPECT_EQ(output.Failure(), "Broken pipe");
        out << "nor this" << std::flush;  // the first reason stays
        EXPECT_EQ(output.Failure(), "Broken pipe");
        output.Close();
    }
    std::signal(SIGPIPE, previous);
}

TEST(DescriptorOutput, WritesEverythingInOrder) {
    const TTemporaryFolder folder;
    const std::string path = folder.Utf8("out.bin");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        TDescriptorOutput output(fd);
        std::ostream out(&output);
        // Small pieces, one larger than the buffer, and pieces that straddle its end.
        for (const std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{70000}, std::size_t{65535},
                                       std::size_t{3}, std::size_t{200000}}) {
            const std::string piece(size, static_cast<char>('a' + size % 26));
            out << piece;
            out.put('|');
            expected += piece + "|";
        }
        EXPECT_TRUE(output.Close());
        EXPECT_FALSE(output.Failed());
    }
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()), expected);
}

}  // namespace
}  // namespace tessmoor::test
