// The console program: its output forms, exit statuses and standard input, checked against
// coreutils where coreutils defines the form.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Output.h"
#include "cli/Run.h"

#ifndef _WIN32
#include <optional>
#include <sys/stat.h>

#include "HostileEntries.h"
#include "ShellCommand.h"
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

TEST(CliOutput, NamesWithBackslashOrLineEndsAreEscapedAsCoreutilsDoes) {
#ifdef _WIN32
    EXPECT_EQ(PlainLine("00", "C:\\data\\disk.iso"), "00  C:\\data\\disk.iso\n");  // the separator stays
#else
    EXPECT_EQ(PlainLine("00", "a\\b\nc"), "\\00  a\\\\b\\nc\n");
    EXPECT_EQ(TaggedLine("MD5", "00", "a\nb"), "\\MD5 (a\\nb) = 00\n");
    // A raw carriage return would make a checker read the name without it.
    EXPECT_EQ(PlainLine("00", "x\r"), "\\00  x\\r\n");
    EXPECT_EQ(TaggedLine("SHA1", "00", "x\ry"), "\\SHA1 (x\\ry) = 00\n");
    // --binary marks the name; --zero ends the line with NUL and leaves the name as it is.
    EXPECT_EQ(PlainLine("00", "a\\b", {.binary = true}), "\\00 *a\\\\b\n");
    EXPECT_EQ(PlainLine("00", "a\nb", {.zero = true}), std::string("00  a\nb\0", 8));
    EXPECT_EQ(TaggedLine("MD5", "00", "a\\b", {.zero = true}), std::string("MD5 (a\\b) = 00\0", 15));
#endif
    EXPECT_EQ(PlainLine("00", "plain name"), "00  plain name\n");
    EXPECT_EQ(PlainLine("00", "plain name", {.binary = true}), "00 *plain name\n");
}

// A crafted name must not reach the terminal as control characters, nor look like another name:
// verdicts and messages show it in the shell's quoted form, as coreutils' messages do; names
// without such characters stay as they are.
TEST(CliOutput, VerdictsAndMessagesQuoteNamesThatCouldDriveATerminal) {
    const struct {
        std::string name, verdict;  // the verdict's name; a message puts "" around an unquoted one
    } cases[] = {
        {"plain name.iso", "plain name.iso"},
        {"star* and  two blanks", "star* and  two blanks"},
        {"it's", "it's"},
        {"Prüfsumme ✓ 日本", "Prüfsumme ✓ 日本"},
        {"no\nsuch", "'no'$'\\n''such'"},
        {"\nstarts", "''$'\\n''starts'"},
        {"x\x1b[2K\x1b[1Gdebian.iso: OK\x1b[8m", "'x'$'\\033''[2K'$'\\033''[1Gdebian.iso: OK'$'\\033''[8m'"},
        {"\x1b]0;owned\x07title", "''$'\\033'']0;owned'$'\\a''title'"},
        {"it's\r\n", "'it'\\''s'$'\\r\\n'"},
        {"del\x7f", "'del'$'\\177'"},
        {"no\x9b" "2J", "'no'$'\\233''2J'"},             // CSI as one byte, not UTF-8 text
        {"c1\xC2\x9B" "2J", "'c1'$'\\302\\233''2J'"},    // CSI as a UTF-8 character
        {"cut \xE6\x97", "'cut '$'\\346\\227'"},         // a character cut short
#ifndef _WIN32
        {"a\\b", "'a\\b'"},
        {"\\a\\nb", "'\\a\\nb'"},
#else
        {"C:\\data\\disk.iso", "C:\\data\\disk.iso"},  // the separator stays
#endif
    };
    std::set<std::string> verdicts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verdict);
        EXPECT_EQ(VerdictLine(c.name, "OK"), c.verdict + ": OK\n");
        EXPECT_EQ(ComparisonLine("MD5", c.name, "match"), "MD5 (" + c.verdict + "): match\n");
        EXPECT_EQ(MessageName(c.name), c.verdict == c.name ? "\"" + c.name + "\"" : c.verdict);
        EXPECT_TRUE(verdicts.insert(VerdictLine(c.name, "OK")).second) << "two names, one verdict";
    }
}

#ifndef _WIN32
// The quoted form is coreutils' own: its messages name these files in the same words.
TEST(CliOutput, QuotedNamesAreTheFormOfCoreutilsMessages) {
    for (const std::string name : {"a\nb", "\nb", "a\\b", "x\x1b[2Ky", "no\x9b" "2J", "c1\xC2\x9B", "\xff\xfe",
                                   "t\tb\x01\x7f"}) {
        const TShellResult theirs = Shell("LC_ALL=C.UTF-8 sha256sum -- " + Quoted(name) + " 2>&1");
        const std::string said = theirs.out.substr(0, theirs.out.rfind(": No such file or directory"));
        EXPECT_EQ("sha256sum: " + MessageName(name), said) << name;
    }
}
#endif

TEST_F(CliTest, AMessageQuotesAFileNameHoldingControlCharacters) {
    const TResult result = RunTool({"no\nsuch"});
    EXPECT_EQ(result.status, 2);
    const std::string named = "tessmoor-cli: Unable to open file 'no'$'\\n''such': ";  // then the system's reason
    EXPECT_EQ(result.err.substr(0, named.size()), named);
    EXPECT_GT(result.err.size(), named.size() + 1);
}

// The value's length tells the algorithm; copied values bring white space of every kind.
TEST_F(CliTest, CompareNormalisesAndExitsByTheOutcome) {
    struct Case {
        std::string given;
        int status;
        std::string verdict;
    };
    const std::string otherSha1 = std::string(kAbcSha1).replace(0, 1, "b");
    const Case cases[] = {
        {" 9001 5098 3CD2 4FB0 D696 3F7D 28E1 7F72 ", 0, "MD5 (%): match"},
        {kAbcSha256, 0, "SHA256 (%): match"},
        {std::string(kAbcSha1) + "\r\n", 0, "SHA1 (%): match"},
        {"\t" + std::string(kAbcSha1) + "\v\f", 0, "SHA1 (%): match"},
        {"\xEF\xBB\xBF" + std::string(kAbcMd5).insert(16, "\xC2\xA0").insert(8, "\xE2\x80\x8B"), 0, "MD5 (%): match"},
        // Narrow no-break, figure, ideographic, em and thin spaces, NEL, line separator.
        {std::string(kAbcMd5)
             .insert(28, "\xE2\x80\xAF")
             .insert(24, "\xE2\x80\x87")
             .insert(20, "\xE3\x80\x80")
             .insert(16, "\xE2\x80\x83")
             .insert(12, "\xE2\x80\x89")
             .insert(8, "\xC2\x85")
             .insert(4, "\xE2\x80\xA8"),
         0, "MD5 (%): match"},
        {otherSha1, 1, "SHA1 (%): mismatch"},
    };
    for (const Case& c : cases) {
        const TResult result = RunTool({"--compare", c.given, abc_});
        std::string verdict = c.verdict;
        verdict.replace(verdict.find('%'), 1, abc_);
        EXPECT_EQ(result.status, c.status) << c.given;
        EXPECT_EQ(result.out, verdict + "\n") << c.given;
        EXPECT_EQ(RunTool({"--compare=" + c.given, abc_}).out, result.out) << c.given;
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

TEST_F(CliTest, WrongCommandLinesExitWithTwoAndAHint) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--md5", "--sha1", abc_}, "choose at most one"},
        {{"--compare"}, "option '--compare' requires an argument"},
        {{"--compare", "--md5", abc_}, "option '--compare' requires an argument"},
        {{"--compare", kAbcMd5, abc_, abc_}, "--compare takes one file"},
        {{"--compare", "900150983cd24fb0d6963f7d28e17f7", abc_}, "32, 40 or 64 hexadecimal digits"},
        {{"--compare=" + std::string(kAbcMd5).replace(0, 1, "g"), abc_}, "32, 40 or 64 hexadecimal digits"},
        {{"--compare", "   ", abc_}, "32, 40 or 64 hexadecimal digits"},
        {{"--frobnicate", abc_}, "unrecognized option '--frobnicate'"},
        {{"-x", abc_}, "invalid option -- 'x'"},
        {{"-cx", abc_}, "invalid option -- 'x'"},
        {{"--sha", abc_}, "option '--sha' is ambiguous"},
        {{"--md5=yes", abc_}, "option '--md5' doesn't allow an argument"},
        {{"--strict", abc_}, "the --strict option is meaningful only when checking checksums"},
        {{"--check", "--sha256", abc_}, "leave out --md5, --sha1, --sha256"},
        {{"--check", "--compare", kAbcMd5, abc_}, "exclude each other"},
        // coreutils' own refusals, in its words.
        {{"--tag", "-t", abc_}, "--tag does not support --text mode"},
        {{"-c", "-z"}, "the --zero option is not supported when verifying checksums"},
        {{"-c", "--tag"}, "the --tag option is meaningless when verifying checksums"},
        {{"-cb"}, "the --binary and --text options are meaningless when verifying checksums"},
        {{"--text", "--check"}, "the --binary and --text options are meaningless when verifying checksums"},
        {{"--t", abc_}, "option '--t' is ambiguous"},
        {{"--compare", kAbcMd5, "--zero", abc_}, "leave out --tag, --binary, --text, --zero"},
    };
    for (const auto& c : cases) {
        const TResult result = RunTool(c.arguments);
        EXPECT_EQ(result.status, 2) << c.says;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Try 'tessmoor-cli --help'"), std::string::npos) << result.err;
    }
    EXPECT_EQ(RunTool({"--help"}).status, 0);
    EXPECT_EQ(RunTool({"--version"}).out, "tessmoor-cli 1.1.0\n");
    // As in coreutils, the first --help or --version is done at once; an error before it counts.
    const TResult help = RunTool({"--help"});
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    } inOrder[] = {
        {{"--help", "--bogus"}, 0, help.out},
        {{"--help", "--version"}, 0, help.out},
        {{"--sha256", "--he", "--md5", "-x"}, 0, help.out},
        {{"--version", "--help"}, 0, "tessmoor-cli 1.1.0\n"},
        {{"--ver", "--compare"}, 0, "tessmoor-cli 1.1.0\n"},
        {{"--bogus", "--help"}, 2, ""},
        {{"-cz", "--help"}, 0, help.out},
        {{"--", "--help"}, 2, ""},  // a file of that name
    };
    for (const auto& c : inOrder) {
        const TResult result = RunTool(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments[0] << " " << c.arguments[1];
        EXPECT_EQ(result.out, c.out) << c.arguments[0] << " " << c.arguments[1];
    }
    EXPECT_EQ(RunTool({"--", "--md5"}).status, 2);  // after "--" it names a (missing) file
    // Long options may be shortened as long as they stay unambiguous.
    EXPECT_EQ(RunTool({"--sha2", abc_}).out, std::string(kAbcSha256) + "  " + abc_ + "\n");
}

#ifndef _WIN32
// The options that shape coreutils' output give its bytes: --tag, -z, and -b and -t in any order.
TEST_F(CliTest, TheOptionsOfCoreutilsGiveItsOutput) {
    const std::string files = Quoted(abc_) + " " + Quoted(Write("line\nfeed", "x")) + " " + Quoted(Write("back\\slash", "y"));
    for (const std::string options : {"--tag", "-z", "--zero --tag", "-b", "--binary", "-t", "-bt", "-tb", "--text --tag",
                                      "-b --tag", "-bz", "--ta -b -z"}) {
        for (const char* tool : {"md5", "sha1", "sha256"}) {
            const TShellResult ours = Shell(Quoted(TESSMOOR_CLI) + " --" + tool + " " + options + " " + files);
            const TShellResult theirs = Shell(std::string(tool) + "sum " + options + " " + files);
            EXPECT_EQ(ours.out, theirs.out) << tool << " " << options;
            EXPECT_EQ(ours.status, 0) << tool << " " << options;
        }
    }
    // Without an algorithm: the three tagged lines of each file, also with -z.
    const std::string three = "; do md5sum --tag -z \"$f\"; sha1sum --tag -z \"$f\"; sha256sum --tag -z \"$f\"; done";
    EXPECT_EQ(Shell(Quoted(TESSMOOR_CLI) + " -z " + files).out, Shell("for f in " + files + three).out);
}

// The real program, through a shell, against coreutils.
TEST_F(CliTest, CoreutilsAcceptsTheOutput) {
    const std::string cli = Quoted(TESSMOOR_CLI);
    std::string binary(70000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7 + i / 251);
    // A name ending in a carriage return must not be read back as the name without it.
    Write("carriage", "another file");
    const std::string files = Quoted(Write("data.bin", binary)) + " " + Quoted(Write("empty", "")) + " " +
                              Quoted(Write("name with blanks", "x")) + " " + Quoted(Write("back\\slash", "y")) + " " +
                              Quoted(Write("carriage\r", "z"));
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
                                    std::string("back\\slash"), std::string("carriage\r")}) {
        const std::string path = Quoted((folder_ / file).string());
        theirs += Shell("md5sum --tag " + path + "; sha1sum --tag " + path + "; sha256sum --tag " + path).out;
    }
    EXPECT_EQ(ours, theirs);
}

// Nothing is read from any of these; each is named with the system's reason, and the exit
// status says that a file could not be hashed. (Pipes and devices are read as streams.)
TEST_F(CliTest, WhatIsNoReadableFileIsNamedWithItsReasonAndExitsWithTwo) {
    const std::string brokenLink = (folder_ / "broken.link").string();
    fs::create_symlink(folder_ / "missing.iso", brokenLink);
    const struct {
        const char* name;
        std::string path;
        std::string reason;
        bool denied = false;
    } cases[] = {
        {"socket", test::MakeSocket((folder_ / "socket").string()), "Not a regular file"},
        {"folder", folder_.string(), "Is a directory"},
        {"broken symbolic link", brokenLink, "No such file or directory"},
        {"path beyond the system's limit", test::TooLongPathTo(abc_), "File name too long"},
        {"file without read permission", test::Unreadable(Write("secret.bin", "secret")), "Permission denied", true},
        {"empty name", "", "No such file or directory"},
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

TEST_F(CliTest, DashOrNoFileReadsStandardInput) {
    for (const char* arguments : {" --sha256 -", " --sha256"}) {
        const TShellResult result = Shell("printf abc | " + Quoted(TESSMOOR_CLI) + arguments + " 2>&1");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, std::string(kAbcSha256) + "  -\n");
    }
}

// Standard input is the shell's, not a file to watch: it is hashed from where it stands, as
// coreutils does, and a second "-" finds it at its end.
TEST_F(CliTest, StandardInputIsHashedFromWhereItStands) {
    const std::string cli = Quoted(TESSMOOR_CLI);
    const std::string input = " < " + Quoted(abc_);
    const std::string skipOne = "dd bs=1 count=1 of=/dev/null 2>/dev/null; ";
    const struct {
        std::string ours, theirs;
    } cases[] = {
        {"{ " + skipOne + cli + " --sha256 -; }" + input, "{ " + skipOne + "sha256sum -; }" + input},
        {cli + " --sha256 - -" + input, "sha256sum - -" + input},
    };
    for (const auto& c : cases) {
        const TShellResult ours = Shell(c.ours + " 2>&1");
        EXPECT_EQ(ours.status, 0) << ours.out;
        EXPECT_EQ(ours.out, Shell(c.theirs).out) << c.ours;
    }
}

// What the user names is read, as coreutils reads it: pipes, process substitution, standard
// input by name and devices, as streams to their end.
TEST_F(CliTest, PipesAndDevicesAreReadAsStreams) {
    const std::string cli = Quoted(TESSMOOR_CLI);
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string kEmptySha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const struct {
        std::string command, expected;
    } cases[] = {
        {"(timeout 20 sh -c \"printf abc > " + fifo + "\" &) ; " + cli + " --sha256 " + Quoted(fifo) + " " + Quoted(abc_),
         std::string(kAbcSha256) + "  " + fifo + "\n" + kAbcSha256 + "  " + abc_ + "\n"},
        {cli + " --sha256 <(printf abc)", std::string(kAbcSha256) + "  /dev/fd/63\n"},
        {"printf abc | " + cli + " --sha256 /dev/stdin", std::string(kAbcSha256) + "  /dev/stdin\n"},
        {cli + " --sha256 /dev/null", kEmptySha256 + "  /dev/null\n"},
    };
    for (const auto& c : cases) {
        const TShellResult result = Shell("bash -c " + Quoted(c.command) + " 2>&1");
        EXPECT_EQ(result.status, 0) << c.command << ": " << result.out;
        EXPECT_EQ(result.out, c.expected) << c.command;
    }
}

// A result that could not be written must never look complete: coreutils' message, exit 2.
TEST_F(CliTest, AFailedWriteIsReportedWithItsReason) {
    const std::string cli = Quoted(TESSMOOR_CLI);
    // More output than a pipe holds; relative names keep the command line short.
    std::string manyFiles;
    for (int i = 0; i < 3000; ++i) manyFiles += " abc.txt";
    const struct {
        std::string command, reason;
    } cases[] = {
        {cli + " abc.txt > /dev/full", "No space left on device"},
        {cli + " --sha256" + manyFiles + " > /dev/full", "No space left on device"},
        {cli + " --help > /dev/full", "No space left on device"},
        {cli + " --version >&-", "Bad file descriptor"},
        {cli + " --md5 abc.txt >&-", "Bad file descriptor"},
        {"trap '' PIPE; " + cli + " --md5" + manyFiles + " | true", "Broken pipe"},
    };
    for (const auto& c : cases) {
        const TShellResult result = Shell("cd " + Quoted(folder_.string()) + " && bash -c " +
                                          Quoted("{ " + c.command + "; echo ${PIPESTATUS[0]}; } 2> err"));
        EXPECT_EQ(result.out, "2\n") << c.command;
        std::ifstream errors(folder_ / "err");
        const std::string message((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        EXPECT_EQ(message, "tessmoor-cli: write error: " + c.reason + "\n") << c.command;
    }
}
#endif

}  // namespace
}  // namespace tessmoor
