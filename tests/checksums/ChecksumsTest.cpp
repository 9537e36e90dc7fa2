// The one-pass routine: the same digests as the three engines, and no digest for a file that
// could not be read whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "digest/Checksums.h"
#include "platform/File.h"
#include "EngineChecksums.h"
#include "HostileEntries.h"
#include "RandomBytes.h"
#include "TemporaryFolder.h"

#ifndef _WIN32
#include <climits>
#include <sys/stat.h>
#endif

namespace tessmoor {
namespace {

using test::EngineChecksums;
using test::RandomBytes;

namespace fs = std::filesystem;

// Writes real files into a temporary folder and compares ComputeChecksums with the engines run
// over the same bytes in memory. The remaining tests expect an exception instead of a digest when
// a file cannot be opened, changes under the reader or is cancelled. Several use the progress
// callback as their way into the middle of a read: it records, cancels, appends, rewrites or
// truncates while ComputeChecksums is still at work. The tests that need POSIX files, links or
// permissions are left out on Windows.
class ChecksumsTest : public ::testing::Test {
protected:
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& content) {
        return temporary_.Write(name, content);
    }

    test::TTemporaryFolder temporary_;
    // Refers to the path inside temporary_, so it must stay declared after it.
    const fs::path& folder_ = temporary_.Path();
};

TEST_F(ChecksumsTest, EqualsTheEnginesAroundChunkAndBlockBoundaries) {
    constexpr std::size_t kMiB = 1 << 20;
    // The sizes sit where padding and chunking change. With 55 bytes, the marker byte and the
    // 8-byte length just fill one 64-byte block; 64 bytes push the padding into a second. The
    // sizes around 1 MiB test the chunk's edge, and 3 MiB + 65 ends with one block and one byte.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{55}, std::size_t{64}, std::size_t{4096},
                                   kMiB - 1, kMiB, kMiB + 1, 3 * kMiB + 65}) {
        const std::vector<std::uint8_t> content = RandomBytes(size);
        const std::string path = WriteFile("file-" + std::to_string(size), content);
        EXPECT_EQ(ComputeChecksums(path), EngineChecksums(content)) << size << " bytes";
    }
}

// Only the asked checksums are computed, on one thread or several; the others stay zero.
TEST_F(ChecksumsTest, ComputesOnlyTheAskedAlgorithms) {
    const std::vector<std::uint8_t> content = RandomBytes((3 << 20) + 65);
    const std::string path = WriteFile("some", content);
    const TChecksums all = EngineChecksums(content);
    const TAlgorithmSet sets[] = {{TAlgorithm::MD5}, {TAlgorithm::SHA1}, {TAlgorithm::SHA256},
                                  {TAlgorithm::MD5, TAlgorithm::SHA256}, TAlgorithmSet::All()};
    for (const TAlgorithmSet& algorithms : sets) {
        // Starts with all digests zero, so a digest computed without being asked for makes the
        // comparison fail.
        TChecksums expected;
        if (algorithms.Has(TAlgorithm::MD5)) expected.md5 = all.md5;
        if (algorithms.Has(TAlgorithm::SHA1)) expected.sha1 = all.sha1;
        if (algorithms.Has(TAlgorithm::SHA256)) expected.sha256 = all.sha256;
        // The number of threads may change the speed but not the result.
        for (const unsigned threads : {0u, 1u, 2u, 4u}) {
            TChecksumOptions options;
            options.algorithms = algorithms;
            options.threads = threads;
            std::uint64_t progress = 0;
            options.progress = [&](std::uint64_t done, std::optional<std::uint64_t>) { progress = done; };
            EXPECT_EQ(ComputeChecksums(path, options), expected) << threads << " threads";
            // Progress counts the file's bytes once, however many algorithms run: 3,145,793 for
            // one as for three.
            EXPECT_EQ(progress, content.size());
        }
    }
}

TEST_F(ChecksumsTest, ReportsProgressUpToTheSizeAtOpen) {
    const std::vector<std::uint8_t> content = RandomBytes(5 << 20);
    const std::string path = WriteFile("progress", content);
    std::uint64_t last = 0;
    // Empty until the callback runs, so the last check also fails if progress was never reported
    // or came without a total.
    std::optional<std::uint64_t> total;
    TChecksumOptions options;
    options.progress = [&](std::uint64_t done, std::optional<std::uint64_t> size) {
        // Equal values are allowed; going backwards is not.
        EXPECT_GE(done, last);
        last = done;
        total = size;
    };
    ComputeChecksums(path, options);
    EXPECT_EQ(last, content.size());
    EXPECT_EQ(total, content.size());
}

TEST_F(ChecksumsTest, CancelStopsBetweenChunks) {
    const std::string path = WriteFile("cancel", RandomBytes(8 << 20));
    std::atomic<bool> cancel{false};
    std::uint64_t seen = 0;
    TChecksumOptions options;
    // The routine gets a pointer, so the flag has to outlive the call. It is atomic so that it may
    // be set while other threads read it.
    options.cancel = &cancel;
    options.progress = [&](std::uint64_t done, std::optional<std::uint64_t>) {
        seen = done;
        // Set at the first report, so the read is already under way when it is told to stop.
        cancel = true;
    };
    EXPECT_THROW(ComputeChecksums(path, options), ECancelled);
    // The last report must lie below the full 8 MiB. A routine that read to the end and threw
    // afterwards would fail here.
    EXPECT_LT(seen, std::uint64_t{8} << 20);
}

// Passes when ComputeChecksums throws EInOutError with the opening words, the quoted path and the
// given reason. An exception of another type is not caught here and fails the calling test.
void ExpectOpenError(const std::string& path, const std::string& reasonPart) {
    try {
        ComputeChecksums(path);
        ADD_FAILURE() << "no error for " << path;
    } catch (const EInOutError& error) {
        const std::string text = error.what();
        // rfind from position 0 can match at the very start alone, which makes it a test for a
        // prefix.
        EXPECT_EQ(text.rfind("Unable to open file \"" + path + "\": ", 0), 0u) << text;
        EXPECT_NE(text.find(reasonPart), std::string::npos) << text;
    }
}

TEST_F(ChecksumsTest, AFileThatCannotBeOpenedGivesAnErrorNotADigest) {
#ifdef _WIN32
    ExpectOpenError((folder_ / "missing").string(), "");  // the reason is the system's own wording
    ExpectOpenError(folder_.string(), "folder");
#else
    ExpectOpenError((folder_ / "missing").string(), "No such file");
    // POSIX lets a folder be opened for reading and refuses the read itself, yet the error must
    // still be the one for opening.
    ExpectOpenError(folder_.string(), "directory");
#endif
}

#ifndef _WIN32
TEST_F(ChecksumsTest, FifosAndDevicesAreRefusedWithoutReading) {
    const std::string fifo = (folder_ / "fifo").string();
    // An assertion that ends the test: without the FIFO, the next check would be about a missing
    // file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectOpenError(fifo, "Not a regular file");  // would block forever if it were opened for reading
    ExpectOpenError("/dev/zero", "Not a regular file");  // would never end
}

TEST_F(ChecksumsTest, AFileWrittenWhileItIsReadGivesAnError) {
    const std::string path = WriteFile("growing", RandomBytes(4 << 20));
    TChecksumOptions options;
    options.progress = [&](std::uint64_t, std::optional<std::uint64_t>) {
        // The temporary stream is closed at the end of this statement, so the added bytes have
        // reached the file before the reader goes on.
        std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    };
    try {
        ComputeChecksums(path, options);
        ADD_FAILURE() << "a growing file got a checksum";
    } catch (const EInOutError& error) {
        // The whole message is compared: this is a failure to read, not to open, and the path is
        // named.
        EXPECT_EQ(std::string(error.what()), "Unable to read file \"" + path + "\": The file changed while it was read");
    }
}

// Anyone can put the modification time back; the status change time, the inode and the device
// show the rewrite all the same.
TEST_F(ChecksumsTest, AFileRewrittenInPlaceWithItsTimeRestoredGivesAnError) {
    const std::string path = WriteFile("rewritten", RandomBytes(3 << 20));
    // Kept so that the callback can put it back after the rewrite.
    const fs::file_time_type modified = fs::last_write_time(path);
    // The status change time ticks with the system's coarse clock: let it move on.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TChecksumOptions options;
    options.threads = 1;
    bool rewritten = false;
    options.progress = [&](std::uint64_t, std::optional<std::uint64_t>) {
        // exchange returns the old value, so the first report rewrites the file and later ones do
        // nothing.
        if (std::exchange(rewritten, true)) return;
        // Opening for both reading and writing does not truncate, so the size and the inode stay
        // as they were and cannot give the change away.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(0);
        file << "rewritten in place";
        // Closed before the time is restored, as flushing the buffered text later would set a new
        // modification time.
        file.close();
        fs::last_write_time(path, modified);
    };
    EXPECT_THROW(ComputeChecksums(path, options), EInOutError);
    // Shows that the error came with a rewrite having taken place.
    EXPECT_TRUE(rewritten);
}

// Files of /proc say size 0 and those of /sys a page, yet hold something else: they are read to
// their end, as cat reads them.
TEST_F(ChecksumsTest, PseudoFilesOfSizeZeroAreReadToTheirEnd) {
    for (const std::string path : {"/proc/version", "/proc/sys/kernel/ostype", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;  // not every system has each
        // The extra parentheses keep this from being read as a function declaration.
        const std::vector<std::uint8_t> content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(content.empty()) << path;
        // Confirms what the case relies on: the size the system states is not the length of the
        // content. Otherwise the file would be no different from an ordinary one.
        EXPECT_NE(fs::file_size(path), content.size()) << path;
        TChecksumOptions options;
        options.threads = 1;
        EXPECT_EQ(ComputeChecksums(path, options), EngineChecksums(content)) << path;
        EXPECT_EQ(ComputeChecksums(path), EngineChecksums(content)) << path;
    }
}

// An empty file is read to its end too, yet a real one that grew meanwhile has another size.
TEST_F(ChecksumsTest, AnEmptyFileThatGrowsWhileItIsReadGivesAnError) {
    const std::string path = WriteFile("empty", std::vector<std::uint8_t>{});
    // Opened before the text is appended, so the growth falls between opening and reading without
    // help from the progress callback.
    TInputFile file(path);
    std::ofstream(path, std::ios::binary | std::ios::app) << "written after the open";
    EXPECT_THROW(ComputeChecksums(file), EInOutError);
}

TEST_F(ChecksumsTest, AFileCutShortWhileItIsReadGivesAnError) {
    const std::string path = WriteFile("shrinking", RandomBytes(4 << 20));
    TChecksumOptions options;
    // Cuts the 4 MiB file to 1 MiB. Later reports repeat the call with the same size, which does
    // no harm.
    options.progress = [&](std::uint64_t, std::optional<std::uint64_t>) { fs::resize_file(path, 1 << 20); };
    EXPECT_THROW(ComputeChecksums(path, options), EInOutError);
}

// Whatever the path holds, a digest is either that of the file it names or not given at all.
TEST_F(ChecksumsTest, EntriesThatCannotBeReadGiveTheOpenErrorWithTheirReason) {
    const std::string file = WriteFile("file.bin", RandomBytes(1000));
    const std::string brokenLink = (folder_ / "broken.link").string();
    // A symbolic link can be made to a target that does not exist; the failure comes when it is
    // followed.
    fs::create_symlink(folder_ / "missing.bin", brokenLink);
    const std::string folderLink = (folder_ / "folder.link").string();
    fs::create_directory_symlink(folder_, folderLink);
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"socket", test::MakeSocket((folder_ / "socket").string()), "Not a regular file"},
        {"broken symbolic link", brokenLink, "No such file or directory"},
        {"symbolic link to a folder", folderLink, "Is a directory"},
        {"path beyond the system's limit", test::TooLongPathTo(file), "File name too long"},
    };
    for (const auto& entry : cases) {
        // Adds the entry's name to any failure below, including those raised inside
        // ExpectOpenError.
        SCOPED_TRACE(entry.name);
        // An existing entry is not enough: the socket and the link to a folder are there, but
        // neither leads to a regular file.
        EXPECT_FALSE(FileExists(entry.path));
        ExpectOpenError(entry.path, entry.reason);
    }
}

TEST_F(ChecksumsTest, AFileWithoutReadPermissionGivesTheOpenError) {
    const std::string path = test::Unreadable(WriteFile("secret.bin", RandomBytes(1000)));
    EXPECT_TRUE(FileExists(path));  // it is there; only reading it is refused
    // Must live until the end of the check. A process with root's rights reads a file whatever its
    // permission bits say, so those rights have to be given up first.
    const test::TDeniedReading denied;
    if (!denied.InForce()) GTEST_SKIP() << "this process cannot give up its right to read every file";
    ExpectOpenError(path, "Permission denied");
}

TEST_F(ChecksumsTest, LinksAndUnusualNamesGiveTheChecksumsOfTheFileTheyName) {
    const std::vector<std::uint8_t> content = RandomBytes(70000);
    const TChecksums expected = EngineChecksums(content);
    const std::string file = WriteFile("target.bin", content);
    fs::create_symlink(file, folder_ / "absolute.link");
    // The target is stored as written and resolved from the link's own folder, not from the
    // working directory.
    fs::create_symlink("target.bin", folder_ / "relative.link");
    fs::create_symlink("relative.link", folder_ / "link to a link");
    const std::string names[] = {
        "absolute.link", "relative.link", "link to a link",
        "Prüfsumme ✓ 日本語.iso", "  blanks  around  ", "say \"hello\".bin", "\"quoted\"",
    };
    for (const std::string& name : names) {
        const std::string path = (folder_ / name).string();
        // The three links exist already; writing through one would write to target.bin. The other
        // names become files with the same content.
        if (!fs::is_symlink(path)) WriteFile(name, content);
        EXPECT_TRUE(FileExists(path)) << name;
        EXPECT_EQ(ComputeChecksums(path), expected) << name;
    }
    // The longest path the system takes: just under its limit, through "./" repeated.
    std::string longest = folder_.string() + "/";
    while (longest.size() + std::string("target.bin").size() + 2 < PATH_MAX) longest += "./";
    // The loop stops once fewer than 12 bytes are free for one more "./" and the 10 bytes of the
    // name. With a PATH_MAX of 4096 the path ends up 4094 or 4095 bytes long, leaving room for the
    // closing null.
    longest += "target.bin";
    EXPECT_EQ(ComputeChecksums(longest), expected) << longest.size() << " bytes";
}
#endif

}  // namespace
}  // namespace tessmoor
