// The one-pass routine: the same digests as the three engines, and no digest for a file that
// could not be read whole.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "digest/Checksums.h"
#include "platform/File.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tessmoor {
namespace {

namespace fs = std::filesystem;

class ChecksumsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tessmoor-checksums-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& content) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                    static_cast<std::streamsize>(content.size()));
        return path.string();
    }

    fs::path folder_;
};

std::vector<std::uint8_t> RandomBytes(std::size_t size) {
    std::mt19937 generator(static_cast<unsigned>(size));
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

TChecksums EngineChecksums(const std::vector<std::uint8_t>& bytes) {
    TChecksums expected;
    TMDHashState md5;
    MDHashStart(md5, TMDVariant::MD5);
    TSHA1HashState sha1;
    SHA1HashStart(sha1);
    TSha256Component sha256;
    sha256.Start();
    if (!bytes.empty()) {
        MDHashFeed(md5, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        SHA1HashFeed(sha1, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        sha256.Feed(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    expected.md5 = MDHashFinish(md5);
    expected.sha1 = SHA1HashFinish(sha1);
    sha256.Finish(expected.sha256.data());
    return expected;
}

TEST_F(ChecksumsTest, EqualsTheEnginesAroundChunkAndBlockBoundaries) {
    constexpr std::size_t kMiB = 1 << 20;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{55}, std::size_t{64}, std::size_t{4096},
                                   kMiB - 1, kMiB, kMiB + 1, 3 * kMiB + 65}) {
        const std::vector<std::uint8_t> content = RandomBytes(size);
        const std::string path = WriteFile("file-" + std::to_string(size), content);
        EXPECT_EQ(ComputeChecksums(path), EngineChecksums(content)) << size << " bytes";
    }
}

TEST_F(ChecksumsTest, ReportsProgressUpToTheSizeAtOpen) {
    const std::vector<std::uint8_t> content = RandomBytes(5 << 20);
    const std::string path = WriteFile("progress", content);
    std::uint64_t last = 0;
    std::optional<std::uint64_t> total;
    TChecksumOptions options;
    options.progress = [&](std::uint64_t done, std::optional<std::uint64_t> size) {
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
    options.cancel = &cancel;
    options.progress = [&](std::uint64_t done, std::optional<std::uint64_t>) {
        seen = done;
        cancel = true;
    };
    EXPECT_THROW(ComputeChecksums(path, options), ECancelled);
    EXPECT_LT(seen, std::uint64_t{8} << 20);
}

void ExpectOpenError(const std::string& path, const std::string& reasonPart) {
    try {
        ComputeChecksums(path);
        ADD_FAILURE() << "no error for " << path;
    } catch (const EInOutError& error) {
        const std::string text = error.what();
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
    ExpectOpenError(folder_.string(), "directory");
#endif
}

#ifndef _WIN32
TEST_F(ChecksumsTest, FifosAndDevicesAreRefusedWithoutReading) {
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectOpenError(fifo, "Not a regular file");  // would block forever if it were opened for reading
    ExpectOpenError("/dev/zero", "Not a regular file");  // would never end
}

TEST_F(ChecksumsTest, AFileWrittenWhileItIsReadGivesAnError) {
    const std::string path = WriteFile("growing", RandomBytes(4 << 20));
    TChecksumOptions options;
    options.progress = [&](std::uint64_t, std::optional<std::uint64_t>) {
        std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    };
    try {
        ComputeChecksums(path, options);
        ADD_FAILURE() << "a growing file got a checksum";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to read file \"" + path + "\": The file changed while it was read");
    }
}

TEST_F(ChecksumsTest, AFileCutShortWhileItIsReadGivesAnError) {
    const std::string path = WriteFile("shrinking", RandomBytes(4 << 20));
    TChecksumOptions options;
    options.progress = [&](std::uint64_t, std::optional<std::uint64_t>) { fs::resize_file(path, 1 << 20); };
    EXPECT_THROW(ComputeChecksums(path, options), EInOutError);
}
#endif

}  // namespace
}  // namespace tessmoor
