/*
 * Checks how files are found, opened, read and stamped on whichever platform the tests run. The
 * tests write known bytes into a temporary folder, open them through TInputFile and compare what
 * comes back, or compare the stamps taken before and after a change. Pattern supplies the content,
 * ReadWhole drains an open file from its present position, and ExpectOpenErrorFor checks the shape
 * of a refusal. Reading moves a file's position, so the order of reads within a test matters.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "platform/File.h"

namespace tessmoor::test {
namespace {

// Bytes that show a lost, doubled or reordered piece: every position holds a different pattern.
std::string Pattern(std::size_t size) {
    // The factor 7 is odd, so the low byte takes all 256 values before it repeats; i / 256 then
    // shifts the next block by one. Position 0 holds 0 and position 256 holds (1792 + 1) & 0xFF =
    // 1, so a block of 256 bytes that is lost or swapped shows.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// Starts wherever the file stands and stops at the first read that returns 0. Just the got bytes
// are appended, because a short last read leaves older bytes behind them in the buffer.
std::string ReadWhole(TInputFile& file, std::size_t chunk = 1000) {
    std::string content;
    std::string buffer(chunk, '\0');
    while (const std::size_t got = file.Read(buffer.data(), buffer.size())) content.append(buffer, 0, got);
    return content;
}

// A path well over the classic limit of 260 characters, in folders of 50-character names.
std::string LongPathFile(const TTemporaryFolder& folder, std::string_view content) {
    std::string relative;
    // Six folders of 50 letters and a slash make 306 characters before the file name. The slash is
    // added after MakeFolder, so the next, deeper folder is made inside one that exists.
    for (char letter = 'a'; letter <= 'f'; ++letter) {
        relative += std::string(50, letter);
        folder.MakeFolder(relative);
        relative += "/";
    }
    const std::string path = folder.Write(relative + "long-path-✓.bin", content);
    EXPECT_GT(path.size(), 300u);
    return path;
}

void ExpectOpenErrorFor(const std::string& path) {
    try {
        TInputFile file(path);
        ADD_FAILURE() << "opened " << path;
    } catch (const EInOutError& error) {
        // An empty reason leaves just the fixed part of the message with the path in it. The real
        // message must start with that and go on, which proves a reason is there without fixing
        // the system's wording.
        const std::string prefix = OpenErrorText(path, "");
        const std::string message = error.what();
        EXPECT_EQ(message.substr(0, prefix.size()), prefix);
        EXPECT_GT(message.size(), prefix.size()) << "no reason given";
        EXPECT_NE(error.SystemCode(), 0);
    }
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class FileTest : public ::testing::Test {
protected:
    TTemporaryFolder folder;
};

TEST_F(FileTest, ExistsOnlyForAFileThatIsThere) {
    const struct {
        const char* name;
        std::string path;
        bool exists;
    } cases[] = {
        {"regular file", folder.Write("file.bin", "x"), true},
        {"empty file", folder.Write("empty.bin", ""), true},
        {"non-ASCII name", folder.Write("prüfsumme-✓.bin", "x"), true},
        {"long path", LongPathFile(folder, "x"), true},
        {"folder", folder.MakeFolder("folder"), false},
        {"missing", folder.Utf8("missing.bin"), false},
        {"in a missing folder", folder.Utf8("missing/file.bin"), false},
        {"empty path", "", false},
    };
    for (const auto& test : cases) EXPECT_EQ(FileExists(test.path), test.exists) << test.name;
}

// The 3000 bytes come as 1024 + 1024 + 952, and then 0 marks the end. After the third read the
// buffer's last 72 bytes are still those of the second, so the comparison stops at 952.
TEST_F(FileTest, ReadsTheWholeContentInOrder) {
    const std::string content = Pattern(3000);
    TInputFile file(folder.Write("file.bin", content));
    std::string buffer(1024, '\0');
    EXPECT_EQ(file.Read(buffer.data(), 1024), 1024u);
    EXPECT_EQ(buffer, content.substr(0, 1024));
    EXPECT_EQ(file.Read(buffer.data(), 1024), 1024u);
    EXPECT_EQ(buffer, content.substr(1024, 1024));
    EXPECT_EQ(file.Read(buffer.data(), 1024), 952u);
    EXPECT_EQ(buffer.substr(0, 952), content.substr(2048));
    EXPECT_EQ(file.Read(buffer.data(), 1024), 0u);
}

TEST_F(FileTest, ReadsAnEmptyFile) {
    TInputFile file(folder.Write("empty.bin", ""));
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
}

TEST_F(FileTest, OpensPathsWithAnyCharactersAndLength) {
    const std::string content = Pattern(5000);
    const std::string paths[] = {folder.Write("prüfsumme-✓.bin", content), folder.Write("日本語 ファイル.iso", content),
                                 LongPathFile(folder, content)};
    for (const std::string& path : paths) {
        TInputFile file(path);
        EXPECT_EQ(ReadWhole(file), content) << path;
        EXPECT_EQ(file.Path(), path);
    }
}

TEST_F(FileTest, ResolvesARelativePathAgainstTheCurrentFolder) {
    folder.Write("relative.bin", "relative");
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow. The read comes after that on purpose: once open, the file must no longer depend on
    // how its relative path was resolved.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    EXPECT_TRUE(FileExists("relative.bin"));
    TInputFile file("relative.bin");
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadWhole(file), "relative");
}

TEST_F(FileTest, RefusesWhatItCannotOpenNamingThePathAndTheReason) {
    ExpectOpenErrorFor(folder.Utf8("missing.bin"));
    ExpectOpenErrorFor(folder.Utf8("missing/file.bin"));
    ExpectOpenErrorFor(folder.MakeFolder("folder"));
    ExpectOpenErrorFor("");
}

TEST_F(FileTest, StampsSizeAndTime) {
    const std::string content = Pattern(4321);
    TInputFile file(folder.Write("file.bin", content));
    const std::optional<TFileStamp> stamp = file.Stamp();
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(stamp->size, content.size());
    EXPECT_NE(stamp->modified, 0);
    // Moves the position to the end of the file; the stamp must describe the file and not how far
    // it has been read.
    ReadWhole(file);
    EXPECT_EQ(file.Stamp(), stamp) << "reading changes nothing";
}

// The first 1000 bytes are read before the moves, so the last owner must deliver the remaining
// 1500 and not start again. The assignment goes to an object that already has other.bin open, and
// it must give that up for the file it takes over.
TEST_F(FileTest, AMovedFileKeepsReadingAndClosesOnce) {
    const std::string content = Pattern(2500);
    TInputFile first(folder.Write("file.bin", content));
    std::string buffer(1000, '\0');
    first.Read(buffer.data(), buffer.size());
    TInputFile second(std::move(first));
    TInputFile third(folder.Write("other.bin", "other"));
    third = std::move(second);
    EXPECT_EQ(ReadWhole(third), content.substr(1000));
}

// The window compares the stamp its checksums were computed for with the file's stamp now.
TEST_F(FileTest, CurrentStampIsTheOpenStampUntilTheFileIsReplacedOrRewritten) {
    const std::string path = folder.Write("download.iso", Pattern(3000));
    // The temporary TInputFile is gone at the end of this statement, so it does not hold the file
    // open during the rename below; the stamp outlives it as a value.
    const std::optional<TFileStamp> atOpen = TInputFile(path).StampAtOpen();
    ASSERT_TRUE(atOpen.has_value());
    EXPECT_EQ(CurrentStamp(path), atOpen);

    // 2999 bytes and one more make 3000 again, so the size cannot be what tells the two downloads
    // apart.
    const std::string newer = folder.Write("download.iso.part", Pattern(2999) + "x");
    std::filesystem::rename(PathFromUtf8(newer), PathFromUtf8(path));
    const std::optional<TFileStamp> replaced = CurrentStamp(path);
    ASSERT_TRUE(replaced.has_value()) << "a new download under the same name";
    EXPECT_NE(replaced, atOpen);

    folder.Write("download.iso", Pattern(3000));  // rewritten in place, same size
    // Compared with the stamp taken after the rename, not with atOpen, which already differed
    // before this rewrite.
    EXPECT_NE(CurrentStamp(path), replaced);

    // Where there is no regular file to stamp, the answer is an empty optional and not an
    // exception.
    for (const std::string& none : {folder.Utf8("missing.bin"), folder.MakeFolder("folder"), std::string()})
        EXPECT_FALSE(CurrentStamp(none).has_value()) << none;
}

TEST(ErrorTexts, NameTheFileAndTheReason) {
    EXPECT_EQ(OpenErrorText("C:/disk.iso", "Access is denied."), "Unable to open file \"C:/disk.iso\": Access is denied.");
    EXPECT_EQ(ReadErrorText("/tmp/disk.iso", "Input/output error"),
              "Unable to read file \"/tmp/disk.iso\": Input/output error");
}

}  // namespace
}  // namespace tessmoor::test
