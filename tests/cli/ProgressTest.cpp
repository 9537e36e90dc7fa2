// The progress line keeps to one row whatever the name: measured in terminal columns, shortened in
// the middle, quoted as messages quote names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/DisplayWidth.h"
#include "cli/Output.h"
#include "cli/Progress.h"

namespace tessmoor {
namespace {

TEST(DisplayWidth, CountsTheColumnsATerminalGives) {
    const struct {
        std::string text;
        std::size_t columns;
    } cases[] = {
        {"disk.iso", 8},
        {"Prüfsumme", 9},
        {"日本語.iso", 10},                // wide characters take two columns
        {"e\xCC\x81t\xC3\xA9", 3},         // a combining acute accent takes none
        {"\xF0\x9F\x93\xA6 box", 6},       // an emoji takes two
        {"a\xE2\x80\x8B" "b", 2},          // so does nothing a zero-width space
        {"\xFF\xFE broken", 9},            // a byte that is not UTF-8 is a replacement character
        {"\xE6\x97", 2},                   // so is each byte of a cut character
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.text;
    EXPECT_EQ(LeadingColumns("日本語", 3), "日");
    EXPECT_EQ(TrailingColumns("日本語", 3), "語");
    EXPECT_EQ(LeadingColumns("e\xCC\x81x", 1), "e\xCC\x81");  // the mark stays with its letter
    EXPECT_EQ(TrailingColumns("ae\xCC\x81", 1), "e\xCC\x81");
}

// Every line leaves three columns of the row free (for the terminal's echo of Ctrl+C and one
// more), begins with the status, and is the quoted
// name whole or its two ends around "…"; no control character reaches the terminal.
TEST(ProgressLine, KeepsToOneRowShorteningTheNameInTheMiddle) {
    const std::string status = " 42.0 %    123.4 MB/s  ";
    const std::string names[] = {
        "disk.iso",
        "a-rather-long-name-of-a-disk-image-downloaded-from-somewhere-far-away-2024-12-31.iso",
        std::string(40, 'x') + "日本語のファイル名はとても長いです" + std::string(40, 'y'),
        "title\x1b]0;owned\x07" + std::string(100, 'z'),
        std::string(30, 'e') + "\xCC\x81" + std::string(60, 'f'),
    };
    for (const std::size_t columns : {10u, 24u, 30u, 40u, 80u, 200u}) {
        for (const std::string& name : names) {
            const std::string text = ProgressText(status, name, columns);
            const std::string quoted = MessageName(name);
            SCOPED_TRACE(std::to_string(columns) + " columns, " + quoted);
            EXPECT_LE(DisplayWidth(text) + 3, columns);
            for (const char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
            if (DisplayWidth(status) + DisplayWidth(quoted) + 3 <= columns) {
                EXPECT_EQ(text, status + quoted);
                continue;
            }
            if (text.size() <= status.size()) {  // no room for a name at all
                EXPECT_TRUE(status.starts_with(text));
                continue;
            }
            const std::string shown = text.substr(status.size());
            const std::size_t ellipsis = shown.find("…");
            ASSERT_NE(ellipsis, std::string::npos) << shown;
            EXPECT_TRUE(quoted.starts_with(shown.substr(0, ellipsis))) << shown;
            EXPECT_TRUE(quoted.ends_with(shown.substr(ellipsis + std::string_view("…").size()))) << shown;
            EXPECT_GE(DisplayWidth(text) + 4, columns) << "room left unused: " << text;
        }
    }
}

}  // namespace
}  // namespace tessmoor
