// The command line as Windows programs split it, and the wildcards that cmd and PowerShell leave
// to the program.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "TemporaryFolder.h"
#include "platform/CommandLineWindows.h"

namespace tessmoor::test {
namespace {

std::vector<std::wstring> SystemSplit(const std::wstring& line) {
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> arguments(split, split + count);
    ::LocalFree(split);
    return arguments;
}

// The split keeps what CommandLineToArgvW loses: whether a wildcard stood outside quotes.
TEST(CommandLine, SplitsAsTheSystemDoesAndKnowsWhatWasQuoted) {
    const struct {
        std::wstring line;
        std::vector<bool> patterns;  // after the program's name
    } cases[] = {
        {L"prog.exe", {}},
        {L"\"C:\\Program Files\\prog.exe\" a b", {false, false}},
        {L"\"C:\\odd\\\"x prog *.iso", {false, false, true}},
        {L"prog *.iso \"*.iso\" \"my folder\"\\*.iso a\"*\"b", {true, false, true, false}},
        {L"prog ?.txt \"a b\"?.txt \"x?\"*", {true, true, false}},
        {L"prog a\\\\\\\"b c\\\\\"d e\" f\\\\\\\\\"g h\\ \\\\", {false, false, false, false, false}},
        {L"prog \"\" \"a\"\"b\" \"\"\"\" \"\"\"\"\"\" x\"\"\"y", {false, false, false, false, false}},
        {L"prog \t a\t\"b\tc\"  ", {false, false}},
        {L"prog \"unclosed * quote", {false}},
        {L"prog a\"b\"c\"d", {false}},
        // The '?' of the literal form "\\?\" is no wildcard, quoted or not; elsewhere it is one.
        {L"prog \\\\?\\C:\\t\\* \\\\?\\C:\\t\\dot.txt. \"\\\\?\\C:\\my t\"\\*.txt \\\\?x", {true, false, true, true}},
    };
    for (const auto& c : cases) {
        const std::vector<TCommandLineArgument> ours = SplitCommandLine(c.line);
        const std::vector<std::wstring> theirs = SystemSplit(c.line);
        ASSERT_EQ(ours.size(), theirs.size()) << std::string(c.line.begin(), c.line.end());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].text, theirs[i]) << std::string(c.line.begin(), c.line.end()) << ", argument " << i;
            if (i > 0) EXPECT_EQ(ours[i].pattern, c.patterns.at(i - 1)) << std::string(c.line.begin(), c.line.end()) << ", argument " << i;
        }
    }
}

TEST(CommandLine, APatternGivesTheNamesItMatchesInTheOrderDirShowsThem) {
    const TTemporaryFolder folder;
    for (const char* name : {"b.iso", "A.iso", "c.ISO", "x.isox", "readme.txt", "images.iso.txt"}) folder.Write(name, name);
    folder.MakeFolder("sub.iso");
    const std::wstring in = folder.Path().wstring() + L"\\";
    const std::vector<std::wstring> expected = {in + L"A.iso", in + L"b.iso", in + L"c.ISO", in + L"sub.iso"};
    EXPECT_EQ(ExpandPattern(in + L"*.iso"), expected);
    EXPECT_EQ(ExpandPattern(in + L"?.iso"), std::vector<std::wstring>(expected.begin(), expected.end() - 1));
    EXPECT_EQ(ExpandPattern(in + L"read*"), std::vector<std::wstring>{in + L"readme.txt"});
    EXPECT_TRUE(ExpandPattern(in + L"*.none").empty()) << "no match: the argument stays as written";
    EXPECT_TRUE(ExpandPattern(folder.Path().parent_path().wstring() + L"\\*\\b.iso").empty()) << "a wildcard folder";
    const std::wstring literal = L"\\\\?\\" + in;  // its '?' is no wildcard
    EXPECT_EQ(ExpandPattern(literal + L"?.iso"), (std::vector<std::wstring>{literal + L"A.iso", literal + L"b.iso", literal + L"c.ISO"}));
    // Relative to the current folder the names are relative too.
    std::wstring previous(::GetCurrentDirectoryW(0, nullptr), L'\0');
    previous.resize(::GetCurrentDirectoryW(static_cast<DWORD>(previous.size()), previous.data()));
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.Path().c_str()));
    EXPECT_EQ(ExpandPattern(L"*.txt"), (std::vector<std::wstring>{L"images.iso.txt", L"readme.txt"}));
    ::SetCurrentDirectoryW(previous.c_str());
}

// Patterns match as the system's file search (and so cmd's dir and the C runtime) matches them,
// not as plain '*' and '?' would.
TEST(CommandLine, PatternsMatchAsDirMatchesThem) {
    const TTemporaryFolder folder;
    for (const char* name : {"a", "a.txt", "ab.txt", "a.b.txt", "x.tar.gz", "README"}) folder.Write(name, name);
    const std::wstring in = folder.Path().wstring() + L"\\";
    const struct {
        std::wstring pattern;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"*.*", {L"a", L"a.b.txt", L"a.txt", L"ab.txt", L"README", L"x.tar.gz"}},
        {L"*.", {L"a", L"README"}},
        {L"a.*", {L"a", L"a.b.txt", L"a.txt"}},
        {L"a?.txt", {L"a.txt", L"ab.txt"}},
        {L"*.tar.gz", {L"x.tar.gz"}},
        {L"?", {L"a"}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> expected;
        for (const std::wstring& name : c.names) expected.push_back(in + name);
        EXPECT_EQ(ExpandPattern(in + c.pattern), expected) << std::string(c.pattern.begin(), c.pattern.end());
    }
}

}  // namespace
}  // namespace tessmoor::test
