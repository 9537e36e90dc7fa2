// The texts the window shows besides those of the text table: English by default, and
// replaceable, like the others, from the interface text file (section MainForm, keys below).
#pragma once

#include <QString>
#include <array>

#include "platform/File.h"

namespace tessmoor {

struct TWindowTexts {
    // The progress bar's text: %p% the percentage, %1 the amount read, %2 the file's size,
    // %3 the amount read per second.
    QString progressFormat = QStringLiteral("%p%  ·  %1 of %2  ·  %3/s");
    QString progressName = QStringLiteral("Calculation progress");
    // The names that assistive technology reads for the fields of a row; %1 is the row's label.
    QString checksumFieldName = QStringLiteral("%1 checksum");
    QString comparisonFieldName = QStringLiteral("%1 comparison");
    // The error box and the report of an unexpected failure.
    QString errorTitle = QStringLiteral("Error");
    QString unableToOpenFile = QStringLiteral("Unable to open file");
    QString unableToReadFile = QStringLiteral("Unable to read file");
    // Reasons of the program's own, after the path: another file took the name while the one
    // that had it was read; the name is a symbolic link that leads to no file.
    QString fileReplaced = QStringLiteral("The file was replaced while it was read");
    QString brokenLink = QStringLiteral("Broken symbolic link");
    QString failureReportQuestion = QStringLiteral("Tessmoor can go on, or quit now.");
    QString failureReportGoOn = QStringLiteral("&Go on");
    QString failureReportQuit = QStringLiteral("&Quit");
    // Below the file dialog's list, where the folder holds names that it cannot list.
    QString unlistedNamesNote = QStringLiteral(
        "Some files here are not listed: their names are not UTF-8 text. Drop such a file on the "
        "window or name it on the command line.");
    // The name that assistive technology reads for the About window's credits.
    QString creditsName = QStringLiteral("Credits");
};

// The texts in use, for the whole run.
TWindowTexts& WindowTexts();

// A file error in the window's words: what failed on one line, then the path in double quotes
// with the system's reason.
QString FileErrorText(TFileAction action, const QString& path, const QString& reason);

struct TWindowTextKey {
    const char* section;
    const char* key;
    QString TWindowTexts::*text;
};

// Their sections and keys, in the order the sample file lists them.
inline const std::array<TWindowTextKey, 14> kWindowTextKeys{{
    {"MainForm", "pbar_Calculation_Format", &TWindowTexts::progressFormat},
    {"MainForm", "pbar_Calculation_Name", &TWindowTexts::progressName},
    {"MainForm", "edit_Checksum_Name", &TWindowTexts::checksumFieldName},
    {"MainForm", "edit_Comparison_Name", &TWindowTexts::comparisonFieldName},
    {"MainForm", "msg_Error_Caption", &TWindowTexts::errorTitle},
    {"MainForm", "msg_Error_UnableToOpenFile", &TWindowTexts::unableToOpenFile},
    {"MainForm", "msg_Error_UnableToReadFile", &TWindowTexts::unableToReadFile},
    {"MainForm", "msg_Error_FileReplaced", &TWindowTexts::fileReplaced},
    {"MainForm", "msg_Error_BrokenLink", &TWindowTexts::brokenLink},
    {"MainForm", "msg_Failure_Text", &TWindowTexts::failureReportQuestion},
    {"MainForm", "msg_Failure_GoOn_Caption", &TWindowTexts::failureReportGoOn},
    {"MainForm", "msg_Failure_Quit_Caption", &TWindowTexts::failureReportQuit},
    {"MainForm", "opdl_FileOpen_Note", &TWindowTexts::unlistedNamesNote},
    {"AboutForm", "mmo_Credits_Name", &TWindowTexts::creditsName},
}};

}  // namespace tessmoor
