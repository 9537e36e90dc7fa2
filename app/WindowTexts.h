// The texts the window shows besides those of the text table: English by default, and
// replaceable, like the others, from the interface text file (section MainForm, keys below).
#pragma once

#include <QString>
#include <array>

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
    QString failureReportQuestion = QStringLiteral("Tessmoor can go on, or quit now.");
    QString failureReportGoOn = QStringLiteral("&Go on");
    QString failureReportQuit = QStringLiteral("&Quit");
};

// The texts in use, for the whole run.
TWindowTexts& WindowTexts();

struct TWindowTextKey {
    const char* key;
    QString TWindowTexts::*text;
};

// Their keys in the section MainForm, in the order the sample file lists them.
inline const std::array<TWindowTextKey, 10> kWindowTextKeys{{
    {"pbar_Calculation_Format", &TWindowTexts::progressFormat},
    {"pbar_Calculation_Name", &TWindowTexts::progressName},
    {"edit_Checksum_Name", &TWindowTexts::checksumFieldName},
    {"edit_Comparison_Name", &TWindowTexts::comparisonFieldName},
    {"msg_Error_Caption", &TWindowTexts::errorTitle},
    {"msg_Error_UnableToOpenFile", &TWindowTexts::unableToOpenFile},
    {"msg_Error_UnableToReadFile", &TWindowTexts::unableToReadFile},
    {"msg_Failure_Text", &TWindowTexts::failureReportQuestion},
    {"msg_Failure_GoOn_Caption", &TWindowTexts::failureReportGoOn},
    {"msg_Failure_Quit_Caption", &TWindowTexts::failureReportQuit},
}};

}  // namespace tessmoor
