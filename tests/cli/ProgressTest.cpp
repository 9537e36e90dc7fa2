// The progress line keeps to one row whatever the name: measured in terminal columns, shortened in
// the middle, quoted as messages quote names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#ifndef _WIN32
#include <locale.h>
#include <wchar.h>
#endif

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
        {"䷀䷁ hexagrams", 14},              // wide, as the C library and terminals count them
        {"\xF0\x98\xAC\x80 \xF0\x9A\xBF\xB0", 5},  // U+18B00 (Khitan), U+1AFF0 (Kana)
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.text;
    EXPECT_EQ(LeadingColumns("日本語", 3), "日");
    EXPECT_EQ(TrailingColumns("日本語", 3), "語");
    EXPECT_EQ(LeadingColumns("e\xCC\x81x", 1), "e\xCC\x81");  // the mark stays with its letter
    EXPECT_EQ(TrailingColumns("ae\xCC\x81", 1), "e\xCC\x81");
}

#ifndef _WIN32
std::string Utf8Of(char32_t code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    const auto byte = [](unsigned value) { return static_cast<char>(value); };
    if (code < 0x800) return {byte(0xC0 | (code >> 6)), byte(0x80 | (code & 0x3F))};
    if (code < 0x10000) return {byte(0xE0 | (code >> 12)), byte(0x80 | ((code >> 6) & 0x3F)), byte(0x80 | (code & 0x3F))};
    return {byte(0xF0 | (code >> 18)), byte(0x80 | ((code >> 12) & 0x3F)), byte(0x80 | ((code >> 6) & 0x3F)),
            byte(0x80 | (code & 0x3F))};
}

// Every character takes the columns that the C library's tables give it (which terminals follow),
// wherever they call it printable.
TEST(DisplayWidth, IsTheCLibrarysWhereItHasOne) {
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(utf8, static_cast<locale_t>(nullptr));
    const locale_t previous = ::uselocale(utf8);
    std::size_t differ = 0;
    for (char32_t code = 0x20; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const int expected = ::wcwidth(static_cast<wchar_t>(code));
        if (expected < 0) continue;
        const std::string text = Utf8Of(code);
        if (DisplayWidth(text) != static_cast<std::size_t>(expected) && ++differ <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code) << ": " << DisplayWidth(text) << " columns, "
                          << expected << " by the C library";
    }
    ::uselocale(previous);
    ::freelocale(utf8);
    EXPECT_EQ(differ, 0u);
}
#endif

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
