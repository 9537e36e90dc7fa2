// --check: the lines of checksum lists in every form the common tools write, and the verdicts,
// warnings and exit statuses of coreutils' checkers, which serve as the oracle.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ChecksumList.h"
#include "cli/Output.h"
#include "cli/Run.h"
#include "TemporaryFolder.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "ShellCommand.h"
#endif

namespace tessmoor {
namespace {

constexpr const char* kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* kAbcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr const char* kAbcSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// One line read on its own, by a parser that has seen no other.
TListLine Parsed(std::string line) { return TListParser().Parse(line); }

TEST(ChecksumList, ReadsEveryFormTheCommonToolsWrite) {
    const std::string upperSha1 = "A9993E364706816ABA3E25717850C26C9CD0D89D";
    const struct {
        std::string line;
        std::string file;
        TAlgorithm algorithm;
        std::string checksum;
    } cases[] = {
        {std::string(kAbcMd5) + "  abc.txt", "abc.txt", TAlgorithm::MD5, kAbcMd5},
        {std::string(kAbcSha1) + " *abc.txt", "abc.txt", TAlgorithm::SHA1, kAbcSha1},
        {std::string(kAbcSha256) + "  name with  blanks ", "name with  blanks ", TAlgorithm::SHA256, kAbcSha256},
        {std::string(kAbcSha256) + "   leading blank", " leading blank", TAlgorithm::SHA256, kAbcSha256},
        {std::string(kAbcSha256) + "\tabc.txt", "abc.txt", TAlgorithm::SHA256, kAbcSha256},
        {upperSha1 + "  abc.txt\r", "abc.txt", TAlgorithm::SHA1, kAbcSha1},
        {"\\" + std::string(kAbcMd5) + "  a\\\\b\\nc\\rd", "a\\b\nc\rd", TAlgorithm::MD5, kAbcMd5},
        {std::string(kAbcMd5) + "  back\\slash", "back\\slash", TAlgorithm::MD5, kAbcMd5},
        {"MD5 (abc.txt) = " + std::string(kAbcMd5), "abc.txt", TAlgorithm::MD5, kAbcMd5},
        {"SHA1 (x) = y) = " + upperSha1 + "\r", "x) = y", TAlgorithm::SHA1, kAbcSha1},
        {"SHA256 (abc.txt) = " + std::string(kAbcSha256), "abc.txt", TAlgorithm::SHA256, kAbcSha256},
        {"\\SHA256 (line\\nfeed) = " + std::string(kAbcSha256), "line\nfeed", TAlgorithm::SHA256, kAbcSha256},
        {"  SHA1 (indented) = " + std::string(kAbcSha1), "indented", TAlgorithm::SHA1, kAbcSha1},
        // openssl dgst, and the spacings coreutils reads around the tag and "=".
        {"MD5(abc.txt)= " + std::string(kAbcMd5), "abc.txt", TAlgorithm::MD5, kAbcMd5},
        {"SHA256 (abc.txt)=" + std::string(kAbcSha256), "abc.txt", TAlgorithm::SHA256, kAbcSha256},
        {"SHA1(abc.txt)\t=\t " + std::string(kAbcSha1), "abc.txt", TAlgorithm::SHA1, kAbcSha1},
        {"SHA2-256(abc.txt)= " + std::string(kAbcSha256), "abc.txt", TAlgorithm::SHA256, kAbcSha256},
        // RHash's --bsd form pads the tags to one width.
        {"MD5   (abc.txt) = " + std::string(kAbcMd5), "abc.txt", TAlgorithm::MD5, kAbcMd5},
        {"SHA1  ( abc.txt) = " + std::string(kAbcSha1), " abc.txt", TAlgorithm::SHA1, kAbcSha1},
        {"\\MD5 \t (a\\nb) = " + std::string(kAbcMd5), "a\nb", TAlgorithm::MD5, kAbcMd5},
        // A name ends at a NUL byte, and so does a tagged checksum.
        {std::string(kAbcMd5) + "  abc.txt" + std::string(1, '\0') + "more", "abc.txt", TAlgorithm::MD5, kAbcMd5},
        {"SHA1 (abc.txt) = " + std::string(kAbcSha1) + std::string(1, '\0') + "x", "abc.txt", TAlgorithm::SHA1,
         kAbcSha1},
        // Two blanks and nothing after them: a one-blank line naming " ".
        {std::string(kAbcMd5) + "  ", " ", TAlgorithm::MD5, kAbcMd5},
    };
    for (const auto& c : cases) {
        std::string text = c.line;
        const TListLine line = TListParser().Parse(text);
        ASSERT_EQ(line.kind, TListLineKind::Checksum) << c.line;
        EXPECT_EQ(line.file, c.file) << c.line;
        EXPECT_EQ(line.algorithm, c.algorithm) << c.line;
        EXPECT_EQ(line.checksum, c.checksum) << c.line;
    }
}

TEST(ChecksumList, SkipsBlankAndCommentLinesAndRefusesMalformedOnes) {
    for (const std::string line : {"", "   ", "\r", "# made by hand", "  # indented comment"})
        EXPECT_EQ(Parsed(line).kind, TListLineKind::Skipped) << line;
    const std::string md5 = kAbcMd5;
    const std::string malformed[] = {
        md5,                                             // no name
        md5 + " ",                                       // a blank and no name
        md5 + std::string(1, '\0') + " abc.txt",         // a NUL after the checksum
        "\\" + md5 + "  a" + std::string(1, '\0') + "b",   // a NUL in an escaped name
        "MD5 x(abc.txt) = " + md5,                       // not a blank before "("
        "SHA1 (abc.txt) = " + std::string(kAbcSha1) + " ",  // a blank after the checksum
        md5 + "x  abc.txt",                              // not hexadecimal to the end
        md5.substr(0, 31) + "  abc.txt",                 // a length of no algorithm
        md5 + "0  abc.txt",                              // 33 digits
        "SHA256 (abc.txt) = " + md5,                     // the tag's length differs
        "SHA256 (abc.txt) " + std::string(kAbcSha256),   // no " = "
        "SHA512 (abc.txt) = " + md5,                     // unknown tag
        "\\" + md5 + "  bad\\escape",                    // unknown escape
        "\\" + md5 + "  ends\\",                         // escape cut off
        "just some text",
    };
    for (const std::string& line : malformed) EXPECT_EQ(Parsed(line).kind, TListLineKind::Malformed) << line;
}

class CheckTest : public ::testing::Test {
protected:
    struct TResult {
        int status;
        std::string out, err;
    };

    TResult Check(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--check");
        std::ostringstream out, err;
        const int status = RunCli(arguments, out, err, false);
        return {status, out.str(), err.str()};
    }

    std::string List(const std::string& name, const std::string& content) { return folder_.Write(name, content); }

    test::TTemporaryFolder folder_;
};

// ASCII text as UTF-16.
std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes;
    for (const char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

TEST_F(CheckTest, ListLevelFailuresExitWithOne) {
    const std::string abc = folder_.Write("abc.txt", "abc");
    const std::string good = std::string(kAbcMd5) + "  " + abc + "\n";
    const std::string missing = folder_.Utf8("missing.txt");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string errPart;
    } cases[] = {
        {"all good", {List("good", good)}, 0, abc + ": OK\n", ""},
        {"a missing list", {folder_.Utf8("no-list")}, 1, "", "Unable to open file"},
        {"no checksum line", {List("none", "# only\n\nwords\n")}, 1, "", "no properly formatted checksum lines found"},
        {"malformed line", {List("bad", good + "oops\n")}, 0, abc + ": OK\n", "WARNING: 1 line is improperly formatted"},
        {"malformed line, strict", {"--strict", List("bad2", good + "oops\n")}, 1, abc + ": OK\n", "improperly"},
        {"malformed line, warn", {"-w", List("bad3", good + "oops\n")}, 0, abc + ": OK\n", ": 2: improperly formatted"},
        {"missing file", {List("gone", good + std::string(kAbcMd5) + "  " + missing + "\n")}, 1,
         abc + ": OK\n" + missing + ": FAILED open or read\n", "WARNING: 1 listed file could not be read"},
        {"missing file ignored", {"--ignore-missing", List("gone2", good + std::string(kAbcMd5) + "  " + missing + "\n")},
         0, abc + ": OK\n", ""},
        {"nothing verified", {"--ignore-missing", List("gone3", std::string(kAbcMd5) + "  " + missing + "\n")}, 1, "",
         "no file was verified"},
        {"quiet", {"--quiet", List("quiet", good)}, 0, "", ""},
        {"status", {"--status", List("status", good + std::string(kAbcSha1).replace(0, 1, "0") + "  " + abc + "\n")}, 1,
         "", ""},
        {"a list per argument", {List("one", good), List("two", good)}, 0, abc + ": OK\n" + abc + ": OK\n", ""},
        // Notepad's and PowerShell 5's UTF-8 starts with a byte order mark; PowerShell 5's ">"
        // writes UTF-16, which is named rather than read as lines of nothing.
        {"UTF-8 byte order mark", {List("bom", "\xEF\xBB\xBF" + good)}, 0, abc + ": OK\n", ""},
        {"UTF-16 little-endian", {List("utf16le", "\xFF\xFE" + Utf16(good, false))}, 1, "", "UTF-16 little-endian"},
        {"UTF-16 big-endian", {List("utf16be", "\xFE\xFF" + Utf16(good, true))}, 1, "", "UTF-16 big-endian"},
    };
    for (const auto& c : cases) {
        const TResult result = Check(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.name;
        if (c.errPart.empty())
            EXPECT_EQ(result.err, "") << c.name;
        else
            EXPECT_NE(result.err.find(c.errPart), std::string::npos) << c.name << ": " << result.err;
    }
}

// A list names a file whose name draws "debian.iso: OK" over the start of its own line and hides
// the rest: the verdict shows the name quoted, and nothing of it drives the terminal.
TEST_F(CheckTest, ANameInAListCannotForgeAVerdict) {
    const std::string forged = "x\x1b[2K\x1b[1Gdebian.iso: OK\x1b[8m";
    const TResult result = Check({List("SUMS", std::string(64, '0') + "  " + forged + "\n")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "'x'$'\\033''[2K'$'\\033''[1Gdebian.iso: OK'$'\\033''[8m': FAILED open or read\n");
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
}

#ifndef _WIN32
// coreutils' verdict lines as this program writes them: the same, but for names with a backslash,
// a line end or another control character, which it shell-quotes (as coreutils' messages quote
// them) where coreutils escapes them with backslashes or leaves them raw.
std::string InOurForm(const std::string& verdicts) {
    std::string ours;
    std::istringstream lines(verdicts);
    for (std::string line; std::getline(lines, line);) {
        std::size_t colon = line.rfind(": FAILED open or read");
        if (colon == std::string::npos) colon = line.rfind(": ");
        std::string name = line.substr(0, colon);
        // coreutils 9.1 escapes a name in a verdict only when it holds a line feed.
        if (name.starts_with("\\") && name.find("\\n") != std::string::npos) {
            std::string escaped = name.substr(1);
            name.clear();
            for (std::size_t i = 0; i < escaped.size(); ++i)
                name += escaped[i] == '\\' && i + 1 < escaped.size() ? (escaped[++i] == 'n' ? '\n' : escaped[i]) : escaped[i];
        }
        ours += VerdictLine(name, line.substr(colon + 2));
    }
    return ours;
}

// Lists written by md5sum, sha1sum and sha256sum, plain and tagged, over odd names, then a
// changed file, a missing file and a malformed line: each option gives coreutils' verdict lines
// and exit status.
TEST_F(CheckTest, GivesCoreutilsVerdictsAndStatuses) {
    const std::string names[] = {"plain.txt", "name with  blanks", " leading blank", "back\\slash", "line\nfeed",
                                 "star*", "Prüfsumme ✓", "changed.bin", "empty"};
    std::string quotedNames;
    for (const std::string& name : names) {
        folder_.Write(name, name == "empty" ? "" : "content of " + name);
        quotedNames += " " + Quoted(name);
    }
    const std::string in = "cd " + Quoted(folder_.Path().string()) + " && ";
    const std::string cli = Quoted(TESSMOOR_CLI);
    for (const std::string tool : {"md5sum", "sha1sum", "sha256sum"}) {
        for (const std::string tag : {"", " --tag"}) {
            const std::string list = tool + (tag.empty() ? "" : "-tag") + ".list";
            ASSERT_EQ(Shell(in + tool + tag + quotedNames + " > " + list).status, 0);
            // A missing file and a malformed line; the binary marker on a copy of one line.
            Shell(in + tool + tag + " plain.txt | sed 's/plain.txt/missing.txt/' >> " + list);
            Shell(in + "echo 'not a checksum line' >> " + list);
            if (tag.empty()) Shell(in + tool + " plain.txt | sed 's/  / \\*/' >> " + list);
        }
    }
    folder_.Write("changed.bin", "changed after the lists were made");

    for (const std::string tool : {"md5sum", "sha1sum", "sha256sum"}) {
        for (const std::string& list : {tool + ".list", tool + "-tag.list"}) {
            for (const std::string options : {"", " --quiet", " --status", " --strict", " --ignore-missing", " -w"}) {
                const TShellResult theirs = Shell(in + tool + " -c" + options + " " + list + " 2>/dev/null");
                const TShellResult ours = Shell(in + cli + " -c" + options + " " + list + " 2>/dev/null");
                EXPECT_EQ(ours.out, InOurForm(theirs.out)) << list << options;
                EXPECT_EQ(ours.status, theirs.status) << list << options;
            }
        }
    }
    // One list mixing all forms: the verdicts of each tool on its own lines, in the list's order.
    const std::string mixed = "cat md5sum.list sha256sum-tag.list sha1sum.list";
    const TShellResult ours = Shell(in + mixed + " | " + cli + " -c 2>/dev/null");
    const TShellResult theirs =
        Shell(in + "{ md5sum -c md5sum.list; sha256sum -c sha256sum-tag.list; sha1sum -c sha1sum.list; } 2>/dev/null");
    EXPECT_EQ(ours.out, InOurForm(theirs.out));
    EXPECT_EQ(ours.status, 1);
}

// How many lines of a checker's standard error say that a line is improperly formatted.
std::size_t MalformedWarnings(const std::string& err) {
    std::size_t count = 0;
    for (std::size_t at = err.find(": improperly formatted "); at != std::string::npos;
         at = err.find(": improperly formatted ", at + 1))
        ++count;
    return count;
}

// Lists of SHA-256 lines, one or several per run, checked with -w by sha256sum and by this
// program: the same verdicts, the same status and as many malformed lines. coreutils decides
// between "CHECKSUM FILE" and "CHECKSUM  FILE" once per run, ends names at NUL bytes, and refuses
// "-" in a list read from standard input.
TEST_F(CheckTest, ReadsEveryLineByTheRulesOfCoreutils) {
    for (const std::string name : {"a", "b", " b", "*b", "-x"}) folder_.Write(name, "abc");
    const std::string h = kAbcSha256;
    const std::string z(64, 'z');
    const std::string nul(1, '\0');
    const struct {
        const char* name;
        std::vector<std::string> lists;
        bool fromStandardInput = false;
    } cases[] = {
        {"one blank decides", {h + " b\n" + h + "  b\n" + h + " *b\n"}},
        {"two blanks decide", {h + "  b\n" + h + " b\n" + h + " *b\n"}},
        {"a tab is the blank", {h + "\tb\n" + h + "  b\n"}},
        {"a tab then the two-character form", {h + "\t b\n" + h + " b\n"}},
        {"a bad checksum decides nothing", {z + " b\n" + h + "  b\n"}},
        {"a bad escape decides", {"\\" + h + " b\\x\n" + h + "  b\n"}},
        {"two blanks and nothing after", {h + "  \n" + h + " b\n"}},
        {"one blank and nothing after", {h + " \n" + h + "  b\n"}},
        {"the decision holds across lists", {h + " b\n", h + "  b\n"}},
        {"the other decision across lists", {h + "  b\n", h + " b\n"}},
        {"NUL after the checksum", {h + nul + "b\n" + h + nul + " b\n" + h + "  b\n"}},
        {"NUL in names", {h + "  a" + nul + "zz\nSHA256 (a" + nul + "zz) = " + h + "\n" + h + " " + nul + "b\n"}},
        {"NUL in escaped names", {"\\" + h + "  a" + nul + "zz\n\\SHA256 (a" + nul + "zz) = " + h + "\n"}},
        {"NUL around tagged checksums", {"SHA256 (a) = " + h + nul + "zz\nSHA256 (a) =" + nul + h + "\n"}},
        {"tags with any spacing",
         {"SHA256(a)= " + h + "\nSHA256 (a)=" + h + "\nSHA256 (a)\t=\t" + h + "\nSHA256(b) =  " + h +
          "\nSHA256 (a) = " + h + " \nSHA256 (a) " + h + "\n"}},
        {"names up to the last parenthesis", {"SHA256 () = " + h + "\nSHA256 (a)) = " + h + "\nSHA256 (a\\)b) = " + h + "\n"}},
        {"escapes", {"\\" + h + "  \\\\ b\n  \\" + h + "  a\n\\ " + h + "  a\n"}},
        {"leading blanks, capitals, carriage returns",
         {" \t" + h + "  a\n" + std::string(h).replace(0, 10, "BA7816BF8F") + "  a\r\n\r\n#x\r\n" + h + "  -x\n"}},
        {"dash from a list file", {h + "  a\n" + h + "  -\n"}},
        {"dash from standard input", {h + "  a\n" + h + "  -\nSHA256 (-) = " + h + "\n" + h + " -\n" + h + "  b\n"}, true},
    };
    const std::string in = "cd " + Quoted(folder_.Path().string()) + " && ";
    const std::string cli = Quoted(TESSMOOR_CLI);
    for (const auto& c : cases) {
        std::string arguments;
        for (std::size_t i = 0; i < c.lists.size(); ++i) {
            const std::string list = "list" + std::to_string(i);
            folder_.Write(list, c.lists[i]);
            arguments += c.fromStandardInput ? " < " + list : " " + list;
        }
        const std::string check = " -c -w" + arguments + " 2>err";
        const TShellResult theirs = Shell(in + "sha256sum" + check);
        const std::size_t theirWarnings = MalformedWarnings(Shell(in + "cat err").out);
        const TShellResult ours = Shell(in + cli + check);
        EXPECT_EQ(ours.out, InOurForm(theirs.out)) << c.name;
        EXPECT_EQ(ours.status, theirs.status) << c.name;
        EXPECT_EQ(MalformedWarnings(Shell(in + "cat err").out), theirWarnings) << c.name;
    }
}

// Of --quiet, --status and --warn the last one given decides, as in coreutils, where each one
// sets all three: the verdicts on standard output, the status and how many warnings there are.
TEST_F(CheckTest, TheLastOfQuietStatusAndWarnDecides) {
    folder_.Write("good", "good");
    folder_.Write("changed", "changed");
    const std::string in = "cd " + Quoted(folder_.Path().string()) + " && ";
    ASSERT_EQ(Shell(in + "sha256sum good changed > list && echo malformed >> list && echo changed > changed && "
                         "sha256sum good | sed s/good/missing/ >> list").status, 0);
    const std::string cli = Quoted(TESSMOOR_CLI);
    for (const std::string options : {"--status -w", "-w --status", "--quiet -w", "-w --quiet", "--status --quiet",
                                      "--quiet --status", "--quiet --strict -w", "-w --ignore-missing --status"}) {
        const TShellResult theirs = Shell(in + "sha256sum -c " + options + " list 2>/dev/null");
        const TShellResult ours = Shell(in + cli + " -c " + options + " list 2>/dev/null");
        EXPECT_EQ(ours.out, theirs.out) << options;
        EXPECT_EQ(ours.status, theirs.status) << options;
        EXPECT_EQ(MalformedWarnings(Shell(in + cli + " -c " + options + " list 2>&1 >/dev/null").out),
                  MalformedWarnings(Shell(in + "sha256sum -c " + options + " list 2>&1 >/dev/null").out))
            << options;
    }
}

// A list much longer than the window of files hashed ahead: present, missing, changed and
// repeated files (near and far apart), malformed and blank lines, in coreutils' order.
TEST_F(CheckTest, ALongListGivesCoreutilsVerdictsInOrder) {
    const std::string in = "cd " + Quoted(folder_.Path().string()) + " && ";
    for (int i = 0; i < 40; ++i) folder_.Write("f" + std::to_string(i), std::string(static_cast<std::size_t>(i * 37), 'x'));
    ASSERT_EQ(Shell(in + "sha256sum f* > sums && sed 's/  f/  gone/' sums > missing && echo changed > f7").status, 0);
    std::string list;
    for (int round = 0; round < 40; ++round)
        list += "cat sums; sed -n " + std::to_string(round % 7 + 1) + "p missing; echo; echo 'not a line';"
                "sed -n " + std::to_string(round % 40 + 1) + "p sums;";
    ASSERT_EQ(Shell(in + "{ " + list + " } > long.list").status, 0);
    const std::string cli = Quoted(TESSMOOR_CLI);
    for (const std::string options : {"", " --quiet", " --ignore-missing"}) {
        const TShellResult theirs = Shell(in + "sha256sum -c" + options + " long.list 2>/dev/null");
        const TShellResult ours = Shell(in + cli + " -c" + options + " long.list 2>/dev/null");
        EXPECT_EQ(ours.out, theirs.out) << options;
        EXPECT_EQ(ours.status, theirs.status) << options;
        // The same again through a pipe, read as the lines come.
        EXPECT_EQ(Shell(in + "cat long.list | " + cli + " -c" + options + " 2>/dev/null").out, theirs.out) << options;
    }
}

// A list from a pipe whose writer pauses, as `tail -f SUMS | tessmoor-cli -c` gives it: each
// verdict comes as its line does, not when the list ends.
TEST_F(CheckTest, VerdictsComeAsTheLinesDo) {
    folder_.Write("a", "abc");
    folder_.Write("b", "abc");
    const std::string script = "cd " + Quoted(folder_.Path().string()) + "; coproc CHECK { " + Quoted(TESSMOOR_CLI) +
                               " -c; }; printf '%s  a\\n' " + kAbcSha256 + " >&${CHECK[1]}; "
                               "read -t 20 -r first <&${CHECK[0]} || first=nothing; "
                               "printf '%s  b\\n' " + kAbcSha256 + " >&${CHECK[1]}; exec {CHECK[1]}>&-; "
                               "read -t 20 -r second <&${CHECK[0]}; wait; echo \"$first|$second\"";
    EXPECT_EQ(Shell("bash -c " + Quoted(script)).out, "a: OK|b: OK\n");
}

// A pipe can be read only once: lines of two algorithms for one file verify only if it is hashed
// once for both.
TEST_F(CheckTest, HashesAFileOnceForAllTheAlgorithmsItsLinesAsk) {
    const std::string fifo = folder_.Utf8("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string list = List("list", std::string(kAbcMd5) + "  " + fifo + "\nSHA256 (" + fifo + ") = " +
                                              kAbcSha256 + "\n" + kAbcSha1 + "  " + fifo + "\n");
    const TShellResult result = Shell("(timeout 20 sh -c 'printf abc > " + fifo + "' &); " + Quoted(TESSMOOR_CLI) +
                                      " -c " + Quoted(list) + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, fifo + ": OK\n" + fifo + ": OK\n" + fifo + ": OK\n");
}
#endif

}  // namespace
}  // namespace tessmoor
