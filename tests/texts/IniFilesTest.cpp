/*
 * Pins down how TIniFile reads a file: the format's rules, missing files, files that cannot be
 * opened, and the release of the file after loading. The rules are a table of file contents with
 * the lookups expected from each; one test writes every content to disk, loads it with a new
 * reader and runs its lookups. The other tests each set up one state of the file system and
 * construct a reader on it.
 */
#include "texts/IniFiles.h"

#include "platform/File.h"
#include "tests/texts/OpenFailure.h"
#include "tests/texts/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessmoor {
namespace {

using namespace std::string_literals;  // file contents hold zero bytes

// Passed as the fallback of the lookups. It is not empty, so a key with an empty value can be told
// from a key that was not found.
constexpr const char* kDefault = "<default>";

struct Lookup {
    std::string section;
    std::string key;
    std::string expected;  // kDefault when the lookup must find nothing
};

struct FileCase {
    const char* name;
    std::string content;
    std::vector<Lookup> lookups;
};

// Must stay above the table: both are initialised at run time in the order they are written, and
// the table's rows copy this string.
const std::string kBom = "\xEF\xBB\xBF";

// Rows with zero bytes need the s suffix, since a plain literal would end at the first zero. The
// literal is split before "1" because \0 followed by 1 would be read as the single octal escape
// \01. Some rows prove a rule by where an entry lands: "[T] ; note" is no header, so b=2 after it
// is found in S and not in T. In the quotes row, only a matching pair is stripped: "  x  " in
// quotes keeps its blanks, while "z with one quote, and "z' with two kinds, stay as they are.
const FileCase kFileCases[] = {
    {"mixed line ends", "[S]\r\na=1\rb=2\nc=3\r\n\r\rd=4",
     {{"S", "a", "1"}, {"S", "b", "2"}, {"S", "c", "3"}, {"S", "d", "4"}}},
    {"carriage returns only", "[S]\ra=1\r", {{"S", "a", "1"}}},
    {"byte-order mark on the first line", kBom + "[S]\na=1", {{"S", "a", "1"}}},
    {"byte-order mark on a later line is a byte of the key", "[S]\n" + kBom + "a=1",
     {{"S", "a", kDefault}, {"S", kBom + "a", "1"}}},
    {"only a byte-order mark", kBom, {{"", "", kDefault}, {"S", "a", kDefault}}},
    {"empty file", "", {{"S", "a", kDefault}}},
    {"trimming of control bytes and blanks", " \t[S]\x01\n\x00\t a \t=\x1F  v  w \t\x00\r\n"s,
     {{"S", "a", "v  w"}}},
    {"bytes from 0x80 up are kept", "[S]\na=\xC2\xA0x\xC2\xA0\nb=\xC3\xA4",
     {{"S", "a", "\xC2\xA0x\xC2\xA0"}, {"S", "b", "\xC3\xA4"}}},
    {"comments", "[S]\n;a=1\n  ;b=2\n#c=3", {{"S", "a", kDefault}, {"S", "b", kDefault}, {"S", "#c", "3"}}},
    {"a comment after a header makes it no header", "[S]\na=1\n[T] ; note\nb=2",
     {{"S", "b", "2"}, {"T", "b", kDefault}, {"T] ; note", "b", kDefault}}},
    {"blanks inside the brackets belong to the name", "[ S ]\na=1", {{"S", "a", kDefault}, {" S ", "a", "1"}}},
    {"an empty section name is never found", "[]\na=1", {{"", "a", kDefault}}},
    {"a name beginning with ; is never found", "[;S]\na=1", {{";S", "a", kDefault}}},
    {"entries before the first header", "; lead\na=1\nb\n[S]\nc=3",
     {{"", "a", kDefault}, {"S", "a", kDefault}, {"S", "c", "3"}}},
    {"ASCII letters match in any case", "[mainForm]\nLBL_x=1", {{"MainForm", "lbl_X", "1"}, {"MAINFORM", "lbl_x", "1"}}},
    {"other letters must be equal exactly", "[\xC3\x84]\n\xC3\xA4=1",
     {{"\xC3\xA4", "\xC3\xA4", kDefault}, {"\xC3\x84", "\xC3\x84", kDefault}, {"\xC3\x84", "\xC3\xA4", "1"}}},
    {"duplicate sections in different case: the first wins", "[S]\na=1\n[s]\na=2\nb=3\n[S]\nc=4",
     {{"S", "a", "1"}, {"s", "b", kDefault}, {"S", "c", kDefault}}},
    {"duplicate keys: the first wins", "[S]\na=1\nA=2", {{"S", "a", "1"}}},
    {"the first = splits", "[S]\na = b = c\n= v\nno equals sign",
     {{"S", "a", "b = c"}, {"S", "", kDefault}, {"S", "no equals sign", kDefault}}},
    {"an empty value is not the default", "[S]\na=\nb=  ", {{"S", "a", ""}, {"S", "b", ""}}},
    {"quotes", "[S]\nd=\"  x  \"\ns='y'\nlone=\"z\nmixed=\"z'\none=\"\nempty=\"\"\ninner=a\"b\"",
     {{"S", "d", "  x  "}, {"S", "s", "y"}, {"S", "lone", "\"z"}, {"S", "mixed", "\"z'"},
      {"S", "one", "\""}, {"S", "empty", ""}, {"S", "inner", "a\"b\""}}},
    {"UTF-16 matches nothing", "\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0" "1\0"s, {{"S", "a", kDefault}}},
    {"UTF-16 without byte-order mark matches nothing", "[\0S\0]\0\r\0\n\0a\0=\0" "1\0"s, {{"S", "a", kDefault}}},
};

TEST(IniFile, ReadsTheRulesOfTheFormat) {
    TTempFolder folder;
    for (const FileCase& fileCase : kFileCases) {
        // Each case overwrites the same file, so the reader has to be constructed after the write
        // and anew for every case.
        const std::string path = folder.Write("case.ini", fileCase.content);
        const TIniFile reader(path);
        for (const Lookup& lookup : fileCase.lookups)
            EXPECT_EQ(reader.ReadText(lookup.section, lookup.key, kDefault), lookup.expected)
                << fileCase.name << ": [" << lookup.section << "] " << lookup.key;
    }
}

TEST(IniFile, MissingFileOrFolderReadsAsEmpty) {
    TTempFolder folder;
    // Three ways to have no file: a missing name, a missing folder on the way, and a folder that
    // bears the file's name. None of them may throw.
    for (const std::string& path : {folder.Path("missing.ini"), folder.Path("no-such-folder/x.ini"),
                                    folder.MakeFolder("folder.ini")}) {
        const TIniFile reader(path);
        EXPECT_TRUE(reader.Sections().Items().empty()) << path;
        EXPECT_EQ(reader.ReadText("S", "a", kDefault), kDefault) << path;
    }
}

TEST(IniFile, FileThatCannotBeOpenedFailsNamingIt) {
    TTempFolder folder;
    const std::string path = folder.Write("locked.ini", "[S]\na=1");
    // Set up only after the file has been written, and kept in scope while the reader is
    // constructed, which is where the error must come from.
    TOpenFailure failure(path);
    try {
        TIniFile reader(path);
        // Reached only when the constructor returns normally; without this line the test would
        // pass with no error at all, as the message is checked only in the handler.
        FAIL() << "no error for a file that cannot be opened";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to open file \"" + path + "\"");
    }
}

TEST(IniFile, KeepsNoFileOpenAfterLoading) {
    TTempFolder folder;
    const std::string path = folder.Write("closed.ini", "[S]\na=1");
    const TIniFile reader(path);
    // The reader is still alive here; checked after its destruction, the file would tell nothing
    // about what the reader holds on to.
    EXPECT_TRUE(IsClosedEverywhere(path));
    EXPECT_EQ(reader.ReadText("S", "a", kDefault), "1");
}

}  // namespace
}  // namespace tessmoor
