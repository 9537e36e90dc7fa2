#include <filesystem>
#include <gtest/gtest.h>

#include "RunProgram.h"
#include "TemporaryFolder.h"
#include "platform/File.h"

namespace tessmoor::test {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

TEST(ProgramDirectory, IsTheFolderOfTheRunningProgramWithItsSeparator) {
    const std::string directory = ProgramDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), kSeparator);
    EXPECT_TRUE(FileExists(directory + TEST_PROGRAM_FILE_NAME)) << directory;
}

// The probe prints its ProgramDirectory and then its arguments: a copy started from a folder with
// a non-ASCII name must name that folder, and arguments of any characters must arrive intact.
TEST(ProgramDirectory, NamesAFolderWithNonAsciiCharacters) {
    const TTemporaryFolder temporary;
    const std::string folder = temporary.MakeFolder("prüfsumme-✓ Ordner");
    const std::filesystem::path probe = PathFromUtf8(folder) / PROBE_FILE_NAME;
    std::filesystem::copy_file(PathFromUtf8(ProgramDirectory()) / PROBE_FILE_NAME, probe);

    const std::vector<std::string> arguments = {"prüfsumme-✓.bin", "two words", "", R"(back\slash\)",
                                                R"(say "hi")", "日本語"};
    const TProgramResult result = RunProgram(Utf8FromPath(probe), arguments);

    ASSERT_EQ(result.exitCode, 0);
    std::string expected = folder + kSeparator + "\n";
    for (const std::string& argument : arguments) expected += argument + "\n";
    EXPECT_EQ(result.output, expected);
}

}  // namespace
}  // namespace tessmoor::test
