/*
 * Defines the one table that ties each replaceable interface text to its place in the text file,
 * its fallback wording and its destination. It holds constant data and no logic: code that applies
 * the texts walks the rows from first to last, so row order is part of the behaviour. The rows for
 * the main window come first, then those for the about window, in the same sequence as the
 * enumerators of the target enum. The views point at string literals, which live as long as the
 * program, so nothing here needs to be freed or copied. Including the header also gives the const
 * array external linkage through its extern declaration; without that, it would be private to this
 * source file.
 */
#include "texts/TextTable.h"

namespace tessmoor {

namespace {
using T = TTextTarget;
}

// A row is identified by section and key together, since bbtn_Close_Caption and bbtn_Close_Hint
// occur in both sections: under MainForm the hint defaults to "Leave Tessmoor", under AboutForm to
// "Close this window". Do not derive a key from its target, as img_ResultMD5_Hint feeds
// hint_MD5None. Keep mmo_Credits_Line1 ahead of the other credit lines, because the memo is
// emptied before it is appended and earlier lines would be lost. When adding a row, raise the 43
// here and in the header: too many rows fail to compile, but too few leave blank trailing entries
// whose target is zero, lbl_File_Caption.
const std::array<TInterfaceText, 43> kInterfaceTexts{{
    {"MainForm", "lbl_File_Caption", "File", T::lbl_File_Caption},
    {"MainForm", "grb_Checksums_Caption", "Checksums", T::grb_Checksums_Caption},
    {"MainForm", "grb_Comparion_Caption", "Comparison", T::grb_Comparison_Caption},
    {"MainForm", "lbl_MD5Checksums_Caption", "MD5", T::lbl_MD5Checksum_Caption},
    {"MainForm", "lbl_SHA1Checksums_Caption", "SHA1", T::lbl_SHA1Checksum_Caption},
    {"MainForm", "lbl_SHA256Checksums_Caption", "SHA256", T::lbl_SHA256Checksum_Caption},
    {"MainForm", "lbl_MD5Comparison_Caption", "MD5", T::lbl_MD5Comparison_Caption},
    {"MainForm", "lbl_SHA1Comparison_Caption", "SHA1", T::lbl_SHA1Comparison_Caption},
    {"MainForm", "lbl_SHA256Comparison_Caption", "SHA256", T::lbl_SHA256Comparison_Caption},
    {"MainForm", "edit_file_Hint", "Use Button next to this field to select a file", T::edit_File_Hint},
    {"MainForm", "edit_MD5Checksum_Hint", "Please select a file to get the checksum", T::edit_MD5Checksum_Hint},
    {"MainForm", "edit_SHA1Checksum_Hint", "Please select a file to get the checksum", T::edit_SHA1Checksum_Hint},
    {"MainForm", "edit_SHA256Checksum_Hint", "Please select a file to get the checksum", T::edit_SHA256Checksum_Hint},
    {"MainForm", "edit_MD5Comparison_Hint", "Paste MD5 checksum to compare", T::edit_MD5Comparison_Hint},
    {"MainForm", "edit_SHA1Comparison_Hint", "Paste SHA1 checksum to compare", T::edit_SHA1Comparison_Hint},
    {"MainForm", "edit_SHA256Comparison_Hint", "Paste SHA256 checksum to compare", T::edit_SHA256Comparison_Hint},
    {"MainForm", "bbtn_FileOpen_Hint", "Select File", T::bbtn_FileOpen_Hint},
    {"MainForm", "img_ResultMD5_Hint", "No MD5 checksum to compare", T::hint_MD5None},
    {"MainForm", "img_ResultSHA1_Hint", "No SHA1 checksum to compare", T::hint_SHA1None},
    {"MainForm", "img_ResultSHA256_Hint", "No SHA256 checksum to compare", T::hint_SHA256None},
    {"MainForm", "img_ResultMD5_Success_Hint", "MD5 checksum comparison successful!", T::hint_MD5Success},
    {"MainForm", "img_ResultSHA1_Success_Hint", "SHA1 checksum comparison successful!", T::hint_SHA1Success},
    {"MainForm", "img_ResultSHA256_Success_Hint", "SHA256 checksum comparison successful!", T::hint_SHA256Success},
    {"MainForm", "img_ResultMD5_Failure_Hint", "MD5 checksum comparison not successful!", T::hint_MD5Failure},
    {"MainForm", "img_ResultSHA1_Failure_Hint", "SHA1 checksum comparison not successful!", T::hint_SHA1Failure},
    {"MainForm", "img_ResultSHA256_Failure_Hint", "SHA256 checksum comparison not successful!", T::hint_SHA256Failure},
    {"MainForm", "bbtn_About_Caption", "About", T::bbtn_About_Caption},
    {"MainForm", "bbtn_About_Hint", "Credits and Information of Tessmoor", T::bbtn_About_Hint},
    {"MainForm", "bbtn_Close_Caption", "Close", T::MainForm_bbtn_Close_Caption},
    {"MainForm", "bbtn_Close_Hint", "Leave Tessmoor", T::MainForm_bbtn_Close_Hint},
    {"AboutForm", "AboutForm_Caption", "About Tessmoor", T::AboutForm_Caption},
    {"AboutForm", "lbl_Developed_Caption", "was developed by:", T::lbl_developed_Caption},
    {"AboutForm", "lbl_AdditionalProducts_Caption", "You can find more tools on:", T::lbl_AdditionalProducts_Caption},
    {"AboutForm", "lbl_Homepage_Hint", "Developer's Homepage", T::lbl_Homepage_Hint},
    {"AboutForm", "lbl_Contact_Caption", "Contact and support:", T::lbl_Contact_Caption},
    {"AboutForm", "lbl_Email_Hint", "Contact the developer", T::lbl_Email_Hint},
    {"AboutForm", "mmo_Credits_Line1", "Tessmoor contains CPcrypt", T::mmo_Credits_Line1},
    {"AboutForm", "mmo_Credits_Line2", "Cryptographic Component Library", T::mmo_Credits_Line2},
    {"AboutForm", "mmo_Credits_Line3", "by Quorval.", T::mmo_Credits_Line3},
    {"AboutForm", "mmo_Credits_Line4", "Colour buttons by Idrel.", T::mmo_Credits_Line4},
    {"AboutForm", "mmo_Credits_Line5", "Quibbet's Cube by Ulnavik.", T::mmo_Credits_Line5},
    {"AboutForm", "bbtn_Close_Caption", "Close", T::AboutForm_bbtn_Close_Caption},
    {"AboutForm", "bbtn_Close_Hint", "Close this window", T::AboutForm_bbtn_Close_Hint},
}};

}  // namespace tessmoor
