/*
 * Checks the test for valid UTF-8 on single strings and, outside Windows, the search of a folder
 * for names that fail it.
 */
#include <gtest/gtest.h>

#include <string>

#include "TemporaryFolder.h"
#include "platform/FolderNames.h"
#include "platform/Utf8.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tessmoor::test {
namespace {

// Being text is about the encoding alone: an empty string passes, while overlong forms, surrogates
// and sequences cut short fail even though their lead bytes look plausible.
TEST(Utf8, TellsTextFromOtherBytes) {
    const struct {
        const char* name;
        std::string bytes;
        bool text;
    } cases[] = {
        {"ASCII", "plain.txt", true},
        {"empty", "", true},
        {"two, three and four bytes", "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"Latin-1", "\xE9t\xE9", false},
        {"lone continuation", "a\x80", false},
        {"cut short", "\xE2\x9C", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& test : cases) EXPECT_EQ(IsUtf8(test.bytes), test.text) << test.name;
}

#ifndef _WIN32
// A non-ASCII name in valid UTF-8 must not count, so it is checked first, alone in the folder.
TEST(FolderNames, TellsAFolderWithANameThatIsNotUtf8) {
    const TTemporaryFolder folder;
    const std::string path = folder.MakeFolder("names");
    folder.Write("names/\xC3\xA9t\xC3\xA9.txt", "UTF-8");
    EXPECT_FALSE(HoldsNamesThatAreNotUtf8(path));
    // POSIX takes names as plain bytes, so ::open can be asked for one that is not UTF-8.
    const int fd = ::open((path + "/\xE9t\xE9.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // One such name is enough, even beside a valid one. A folder that is missing answers false
    // instead of throwing.
    EXPECT_TRUE(HoldsNamesThatAreNotUtf8(path));
    EXPECT_FALSE(HoldsNamesThatAreNotUtf8(path + "/missing"));
}
#endif

}  // namespace
}  // namespace tessmoor::test
