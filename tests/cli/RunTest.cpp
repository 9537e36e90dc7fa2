// The console program: its output forms, exit statuses and standard input, checked against
// coreutils where coreutils defines the form.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Output.h"
#include "cli/Run.h"

#ifndef _WIN32
#include <optional>
#include <sys/stat.h>

#include "HostileEntries.h"
#endif

namespace tessmoor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* kAbcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr const char* kAbcSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

struct TResult {
    int status;
    std::string out, err;
};

TResult RunTool(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = RunCli(arguments, out, err, false);
    return {status, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tessmoor-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
        abc_ = Write("abc.txt", "abc");
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& content) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path folder_;
    std::string abc_;
};

TEST_F(CliTest, PrintsTheThreeChecksumsInTaggedForm) {
    const TResult result = RunTool({abc_});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "MD5 (" + abc_ + ") = " + kAbcMd5 + "\nSHA1 (" + abc_ + ") = " + kAbcSha1 + "\nSHA256 (" +
                              abc_ + ") = " + kAbcSha256 + "\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliTest, OneAlgorithmPrintsTheChecksumFileForm) {
    EXPECT_EQ(RunTool({"--md5", abc_}).out, std::string(kAbcMd5) + "  " + abc_ + "\n");
    EXPECT_EQ(RunTool({"--sha1", abc_}).out, std::string(kAbcSha1) + "  " + abc_ + "\n");
    EXPECT_EQ(RunTool({"--sha256", abc_}).out, std::string(kAbcSha256) + "  " + abc_ + "\n");
}

TEST(CliOutput, NamesWithBackslashOrLineFeedAreEscapedAsCoreutilsDoes) {
#ifdef _WIN32
    EXPECT_EQ(PlainLine("00", "C:\\data\\disk.iso"), "00  C:\\data\\disk.iso\n");  // the separator stays
#else
    EXPECT_EQ(PlainLine("00", "a\\b\nc"), "\\00  a\\\\b\\nc\n");
    EXPECT_EQ(TaggedLine("MD5", "00", "a\nb"), "\\MD5 (a\\nb) = 00\n");
#endif
    EXPECT_EQ(PlainLine("00", "plain name"), "00  plain name\n");
}

TEST_F(CliTest, CompareNormalisesAndExitsByTheOutcome) {
    struct Case {
        std::string given;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {" 9001 5098 3CD2 4FB0 D696 3F7D 28E1 7F72 ", 0, "MD5: match\nSHA1: mismatch\nSHA256: mismatch\n"},
        {kAbcSha256, 0, "MD5: mismatch\nSHA1: mismatch\nSHA256: match\n"},
        {std::string(kAbcSha1) + "\t", 1, "MD5: mismatch\nSHA1: mismatch\nSHA256: mismatch\n"},
        {std::string(kAbcMd5).substr(0, 16), 1, "MD5: mismatch\nSHA1: mismatch\nSHA256: mismatch\n"},
        {"   ", 1, "MD5: mismatch\nSHA1: mismatch\nSHA256: mismatch\n"},
    };
    for (const Case& c : cases) {
        const TResult result = RunTool({"--compare", c.given, abc_});
        EXPECT_EQ(result.status, c.status) << c.given;
        EXPECT_EQ(result.out, c.out) << c.given;
    }
}

TEST_F(CliTest, AFileThatCannotBeHashedIsReportedAndTheOthersStillPrinted) {
    const std::string missing = (folder_ / "missing.iso").string();
    const TResult result = RunTool({"--md5", missing, abc_});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, std::string(kAbcMd5) + "  " + abc_ + "\n");
    EXPECT_EQ(result.err.rfind("tessmoor-cli: Unable to open file \"" + missing + "\": ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

TEST_F(CliTest, WrongCommandLinesExitWithTwo) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"--md5", "--sha1", abc_}, {"--compare"}, {"--compare", kAbcMd5, abc_, abc_}, {"--frobnicate", abc_}}) {
        const TResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
    EXPECT_EQ(RunTool({"--help"}).status, 0);
    EXPECT_EQ(RunTool({"--version"}).out, "tessmoor-cli 1.1.0\n");
    EXPECT_EQ(RunTool({"--", "--md5"}).status, 2);  // after "--" it names a (missing) file
}

#ifndef _WIN32
// The real program, through a shell, against coreutils.
struct TShellResult {
    int status;
    std::string out;
};

TShellResult Shell(const std::string& command) {
    TShellResult result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::string& text) {
    std::string result = "'";
    for (const char c : text) result += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

TEST_F(CliTest, CoreutilsAcceptsTheOutput) {
    const std::string cli = Quoted(TESSMOOR_CLI);
    std::string binary(70000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7 + i / 251);
    const std::string files = Quoted(Write("data.bin", binary)) + " " + Quoted(Write("empty", "")) + " " +
                              Quoted(Write("name with blanks", "x")) + " " + Quoted(Write("back\\slash", "y"));
    const std::string list = Quoted((folder_ / "sums").string());
    for (const char* tool : {"md5", "sha1", "sha256"}) {
        const std::string write = cli + " --" + tool + " " + files + " > " + list;
        ASSERT_EQ(Shell(write).status, 0) << write;
        const TShellResult check = Shell(std::string(tool) + "sum --strict -c " + list + " 2>&1");
        EXPECT_EQ(check.status, 0) << tool << ": " << check.out;
    }
    // The tagged form is coreutils' own --tag form, letter for letter.
    const std::string ours = Shell(cli + " " + files).out;
    std::string theirs;
    for (const std::string& file : {std::string("data.bin"), std::string("empty"), std::string("name with blanks"),
                                    std::string("back\\slash")}) {
        const std::string path = Quoted((folder_ / file).string());
        theirs += Shell("md5sum --tag " + path + "; sha1sum --tag " + path + "; sha256sum --tag " + path).out;
    }
    EXPECT_EQ(ours, theirs);
}

// Nothing is read from any of these; each is named with the system's reason, and the exit
// status says that a file could not be hashed.
TEST_F(CliTest, WhatIsNoReadableFileIsNamedWithItsReasonAndExitsWithTwo) {
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string brokenLink = (folder_ / "broken.link").string();
    fs::create_symlink(folder_ / "missing.iso", brokenLink);
    const struct {
        const char* name;
        std::string path;
        std::string reason;
        bool denied = false;
    } cases[] = {
        {"FIFO", fifo, "Not a regular file"},
        {"socket", test::MakeSocket((folder_ / "socket").string()), "Not a regular file"},
        {"character device", "/dev/zero", "Not a regular file"},
        {"folder", folder_.string(), "Is a directory"},
        {"broken symbolic link", brokenLink, "No such file or directory"},
        {"path beyond the system's limit", test::TooLongPathTo(abc_), "File name too long"},
        {"file without read permission", test::Unreadable(Write("secret.bin", "secret")), "Permission denied", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::optional<test::TDeniedReading> denied;
        if (entry.denied) denied.emplace();
        if (denied && !denied->InForce()) continue;  // this process may read every file
        const TResult result = RunTool({"--sha256", entry.path});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tessmoor-cli: Unable to open file \"" + entry.path + "\": " + entry.reason + "\n");
    }
}

TEST_F(CliTest, LinksAndUnusualNamesAreHashedLikeTheFileTheyName) {
    fs::create_symlink(abc_, folder_ / "link to abc");
    for (const std::string& path : {(folder_ / "link to abc").string(), Write("Prüfsumme ✓ \"x\" .txt", "abc")}) {
        const TResult result = RunTool({"--sha256", path});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, std::string(kAbcSha256) + "  " + path + "\n");
    }
}

TEST_F(CliTest, DashReadsStandardInput) {
    const TShellResult result = Shell("printf abc | " + Quoted(TESSMOOR_CLI) + " --sha256 - 2>&1");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, std::string(kAbcSha256) + "  -\n");
}
#endif

}  // namespace
}  // namespace tessmoor
