// The replaceable texts of both windows: where each is read from in the interface text file,
// its built-in default, and where it goes. Sections and keys are part of the file format and are
// spelt as the files spell them, also where that differs from the control's name
// ("edit_file_Hint", "grb_Comparion_Caption", ...).
#pragma once

#include <array>
#include <string_view>

namespace tessmoor {

// The interface text file, looked for in the program's directory.
inline constexpr std::string_view kInterfaceTextFileName = "Tessmoor.ini";

// Where a text goes, named after the control (correctly spelt) and its property. The two Close
// buttons share their keys, so their targets carry the window's name.
enum class TTextTarget {
    // Main window
    lbl_File_Caption,
    grb_Checksums_Caption,
    grb_Comparison_Caption,
    lbl_MD5Checksum_Caption,
    lbl_SHA1Checksum_Caption,
    lbl_SHA256Checksum_Caption,
    lbl_MD5Comparison_Caption,
    lbl_SHA1Comparison_Caption,
    lbl_SHA256Comparison_Caption,
    edit_File_Hint,
    edit_MD5Checksum_Hint,
    edit_SHA1Checksum_Hint,
    edit_SHA256Checksum_Hint,
    edit_MD5Comparison_Hint,
    edit_SHA1Comparison_Hint,
    edit_SHA256Comparison_Hint,
    bbtn_FileOpen_Hint,
    // The nine indicator hints; the three "None" texts also become their result image's hint.
    hint_MD5None,
    hint_SHA1None,
    hint_SHA256None,
    hint_MD5Success,
    hint_SHA1Success,
    hint_SHA256Success,
    hint_MD5Failure,
    hint_SHA1Failure,
    hint_SHA256Failure,
    bbtn_About_Caption,
    bbtn_About_Hint,
    MainForm_bbtn_Close_Caption,
    MainForm_bbtn_Close_Hint,
    // About window
    AboutForm_Caption,
    lbl_developed_Caption,
    lbl_AdditionalProducts_Caption,
    lbl_Homepage_Hint,
    lbl_Contact_Caption,
    lbl_Email_Hint,
    // The credits memo is emptied before its first line is appended.
    mmo_Credits_Line1,
    mmo_Credits_Line2,
    mmo_Credits_Line3,
    mmo_Credits_Line4,
    mmo_Credits_Line5,
    AboutForm_bbtn_Close_Caption,
    AboutForm_bbtn_Close_Hint,
};

struct TInterfaceText {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
    TTextTarget target;
};

// Every read, in the order in which the texts are applied.
extern const std::array<TInterfaceText, 43> kInterfaceTexts;

// A text that the program never shows: the entry that the installed program adds to the menu of
// every file in Explorer (and in file managers elsewhere). The Windows installer's build reads it
// from the Tessmoor.ini that the installer ships (scripts/windows-msi.py), by the same rules.
struct TShellText {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
};
inline constexpr TShellText kCheckMenuText{"Shell", "shell_Check_Caption", "Check with Tessmoor"};

}  // namespace tessmoor
