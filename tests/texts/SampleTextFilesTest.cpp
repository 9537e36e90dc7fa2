// The text files that ship with the program must stay in step with the table of texts.
#include "platform/File.h"
#include "texts/IniFiles.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <string>

namespace tessmoor {
namespace {

// ProgramDirectory() must end with a separator, as the folder name is appended directly.
const std::string kShipped = ProgramDirectory() + "shipped-texts/";
// Stands for "key not found". Trim strips control bytes from both ends of a value, so no unquoted
// entry can read as this text.
constexpr const char* kAbsent = "\x01 absent \x01";

std::string Text(const TIniFile& file, const TInterfaceText& text, const std::string& defaultValue) {
    return file.ReadText(std::string(text.section), std::string(text.key), defaultValue);
}

TEST(SampleTextFile, HoldsEveryKeyWithItsDefault) {
    const TIniFile sample(kShipped + "Tessmoor.ini");
    // The fallback is kAbsent and not the default itself, with which a missing key would pass
    // unnoticed.
    for (const TInterfaceText& text : kInterfaceTexts)
        EXPECT_EQ(Text(sample, text, kAbsent), text.defaultValue) << text.section << " " << text.key;
    const TShellText& menu = kCheckMenuText;
    EXPECT_EQ(sample.ReadText(std::string(menu.section), std::string(menu.key), kAbsent), menu.defaultValue);
}

TEST(GermanTextFile, TranslatesEveryKey) {
    const TIniFile german(kShipped + "Tessmoor.de.ini");
    for (const TInterfaceText& text : kInterfaceTexts) {
        const std::string value = Text(german, text, kAbsent);
        EXPECT_NE(value, kAbsent) << text.section << " " << text.key;
        // A key with nothing after its equals sign is found and gives "", which the check against
        // kAbsent lets through.
        EXPECT_FALSE(value.empty()) << text.section << " " << text.key;
    }
    // The literal is split because the e after \x9F is a hex digit.
    EXPECT_EQ(german.ReadText("AboutForm", "bbtn_Close_Caption", ""), "Schlie\xC3\x9F" "en");
    EXPECT_EQ(german.ReadText(std::string(kCheckMenuText.section), std::string(kCheckMenuText.key), ""),
              "Mit Tessmoor pr\xC3\xBC" "fen");
}

}  // namespace
}  // namespace tessmoor
