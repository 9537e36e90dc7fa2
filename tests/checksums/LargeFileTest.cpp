// A file larger than 4 GiB, hashed whole: no byte count or offset may wrap at 32 bits. The file
// is sparse, so it costs no disk space, only the time to read and hash it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "digest/Checksums.h"
#include "digest/DigestText.h"
#include "TemporaryFolder.h"

namespace tessmoor {
namespace {

// 4 GiB + 1 MiB + 123 bytes: no whole number of blocks, reads or chunks.
constexpr std::uint64_t kSize = (std::uint64_t{4} << 30) + (1 << 20) + 123;
// Zeros, with "Tessmoor" at the start, across the 4 GiB mark and at the end.
constexpr std::uint64_t kMarks[] = {0, (std::uint64_t{1} << 32) - 4, kSize - 8};

// Of the file above, from md5sum, sha1sum and sha256sum (GNU coreutils 9.1).
constexpr const char* kMd5 = "33daf8829b5fbb302440afaa885330e1";
constexpr const char* kSha1 = "89d95fcc3bc5ffee25709a119d1056988aac1b6f";
constexpr const char* kSha256 = "8aba7f6cfaa0f6685332b77187d415f74adf2374f358fc3ee11a0822c0e0c62c";

TEST(LargeFile, AFileBeyondFourGibibytesIsHashedWhole) {
    test::TTemporaryFolder folder;
    const std::string path = test::Utf8FromPath(folder.Path() / "sparse.iso");
    {
        std::ofstream file(folder.Path() / "sparse.iso", std::ios::binary);
        for (const std::uint64_t mark : kMarks) {
            file.seekp(static_cast<std::streamoff>(mark));
            file.write("Tessmoor", 8);
        }
        ASSERT_TRUE(file.good());
    }
    ASSERT_EQ(std::filesystem::file_size(folder.Path() / "sparse.iso"), kSize);

    std::uint64_t done = 0;
    std::optional<std::uint64_t> total;
    TChecksumOptions options;
    options.progress = [&](std::uint64_t bytes, std::optional<std::uint64_t> size) {
        done = bytes;
        total = size;
    };
    const TChecksums sums = ComputeChecksums(path, options);
    EXPECT_EQ(DigestTextMD5(sums.md5), kMd5);
    EXPECT_EQ(DigestTextSHA1(sums.sha1), kSha1);
    EXPECT_EQ(DigestTextSHA256(sums.sha256), kSha256);
    EXPECT_EQ(done, kSize);
    EXPECT_EQ(total, kSize);
}

}  // namespace
}  // namespace tessmoor
