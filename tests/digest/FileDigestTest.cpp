// The file routines: the standard digest of the file's bytes for any size and read size, and
// an error, never a checksum, for a file that cannot be opened or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "digest/MD.h"
#include "digest/SHA1.h"
#include "platform/File.h"
#include "RandomBytes.h"
#include "TemporaryFolder.h"

namespace tessmoor {
namespace {

namespace fs = std::filesystem;
using test::RandomBytes;

// Every test gets a fixture object of its own, and with it its own temporary folder object, so the
// tests can reuse file names.
class FileDigestTest : public ::testing::Test {
protected:
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& content) {
        return temporary_.Write(name, content);
    }

    test::TTemporaryFolder temporary_;
    // Initialised from temporary_, so it has to stay declared after it: members are constructed in
    // the order of their declaration.
    const fs::path& folder_ = temporary_.Path();
};

// Gives the expected value without touching a file: the same bytes are hashed from memory in one
// feed, so a difference points to how the file routine reads.
std::string MD5Text(const std::vector<std::uint8_t>& bytes) {
    TMDHashState state;
    MDHashStart(state, TMDVariant::MD5);
    MDHashFeed(state, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return DigestTextMD5(MDHashFinish(state));
}

std::string SHA1Text(const std::vector<std::uint8_t>& bytes) {
    TSHA1HashState state;
    SHA1HashStart(state);
    SHA1HashFeed(state, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return DigestTextSHA1(SHA1HashFinish(state));
}

TEST_F(FileDigestTest, AnEmptyFileGivesTheEmptyInputDigests) {
    const std::string path = WriteFile("empty", {});
    EXPECT_EQ(DigestTextMD5(FileDigestMD(path, TMDVariant::MD5, 1024)), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DigestTextSHA1(FileDigestSHA1(path, 1024)), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST_F(FileDigestTest, FilesAroundTheReadSizeGiveTheDigestOfTheirBytes) {
    // The sizes lie around one block and around the largest read size. 4096 + 56 ends in a short
    // read of 56 bytes at 1024 a time, and leaves 56 bytes in the last block, which pushes the
    // padding into a further one.
    for (std::size_t size : {1, 63, 1023, 1024, 1025, 4096 + 56}) {
        const std::vector<std::uint8_t> content = RandomBytes(size);
        const std::string path = WriteFile("file-" + std::to_string(size), content);
        // 1000 is not a multiple of 64, so its reads end inside a block and the waiting bytes must
        // carry over to the next read.
        for (std::uint32_t readSize : {1u, 64u, 1000u, 1024u}) {
            EXPECT_EQ(DigestTextMD5(FileDigestMD(path, TMDVariant::MD5, readSize)), MD5Text(content))
                << size << " bytes read " << readSize << " at a time";
            EXPECT_EQ(DigestTextSHA1(FileDigestSHA1(path, readSize)), SHA1Text(content))
                << size << " bytes read " << readSize << " at a time";
        }
    }
}

TEST_F(FileDigestTest, AFileThatCannotBeOpenedRaisesTheOpenError) {
    const std::string path = (folder_ / "missing").string();
    const std::string expected = "Unable to open file \"" + path + "\"";
    try {
        FileDigestMD(path, TMDVariant::MD5, 1024);
        ADD_FAILURE() << "MD5 gave a digest";
    } catch (const EInOutError& error) {
        // Only the beginning of the message is compared, so whatever may follow the quoted path
        // does not matter to the test.
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
    }
    try {
        FileDigestSHA1(path, 1024);
        ADD_FAILURE() << "SHA-1 gave a digest";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
    }
}

#ifdef __linux__
// The kernel answers every read of this process's own memory at address 0 with an error.
TEST_F(FileDigestTest, AReadErrorRaisesTheReadError) {
    // This file can be opened, so the error comes from the read and not from the open, and the
    // message has to say so.
    const std::string expected = "Unable to read file \"/proc/self/mem\"";
    try {
        FileDigestSHA1("/proc/self/mem", 1024);
        ADD_FAILURE() << "a digest despite the read error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
    }
    EXPECT_THROW(FileDigestMD("/proc/self/mem", TMDVariant::MD5, 1024), EInOutError);
}
#endif

TEST_F(FileDigestTest, AReadSizeOfZeroIsRefused) {
    // The file exists and can be read, which leaves the read size as the only reason to refuse. A
    // read of 0 bytes would never advance through the file.
    const std::string path = WriteFile("some", RandomBytes(10));
    EXPECT_THROW(FileDigestMD(path, TMDVariant::MD5, 0), std::invalid_argument);
    EXPECT_THROW(FileDigestSHA1(path, 0), std::invalid_argument);
}

TEST_F(FileDigestTest, OnlyMD5OfTheFamilyIsBuilt) {
    // A readable file and a valid read size make sure that the variant alone causes the exception.
    const std::string path = WriteFile("some", RandomBytes(10));
    EXPECT_THROW(FileDigestMD(path, TMDVariant::MD2, 1024), std::invalid_argument);
    EXPECT_THROW(FileDigestMD(path, TMDVariant::MD4, 1024), std::invalid_argument);
}

// A path of exactly `length` characters inside the test's folder, in folders of 100 characters.
std::string PathOfLength(const fs::path& folder, std::size_t length) {
    // A folder is added only while there is still room for a separator and a file name of at least
    // 10 characters. From a folder of 40 characters to a length of 258, two are added, reaching
    // 141 and then 242.
    std::string path = folder.string();
    while (path.size() + 1 + 100 + 1 + 10 <= length) path += "/" + std::string(100, 'd');
    // The file name takes up the rest, less one for the separator: 258 - 242 - 1 = 15 characters.
    // The loop stops with at most 110 left for it, well within the usual limit of 255 for one
    // name. The starting folder must be shorter than the wanted length, or the unsigned
    // subtraction wraps.
    return path + "/" + std::string(length - path.size() - 1, 'f');
}

// 258 characters still fit the short paths of Windows' own test tooling; longer ones are POSIX only.
TEST_F(FileDigestTest, PathsLongerThan255CharactersWork) {
    std::vector<std::size_t> lengths = {258};
#ifndef _WIN32
    lengths.push_back(1000);
#endif
    const std::vector<std::uint8_t> content = RandomBytes(2000);
    for (std::size_t length : lengths) {
        // The subfolder named after the length keeps the files of the two cases apart.
        const std::string path = PathOfLength(folder_ / std::to_string(length), length);
        ASSERT_EQ(path.size(), length);
        // Opening an output stream does not create folders, so they have to exist first.
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary and closes at the end of this statement, so all the bytes are
        // written out before the digests read the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        EXPECT_EQ(DigestTextMD5(FileDigestMD(path, TMDVariant::MD5, 1024)), MD5Text(content)) << length;
        EXPECT_EQ(DigestTextSHA1(FileDigestSHA1(path, 1024)), SHA1Text(content)) << length;
    }
}

}  // namespace
}  // namespace tessmoor
