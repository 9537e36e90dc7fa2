// The modal dialogs of the program, in one place so that tests can answer them in advance and
// no test ever waits for a click.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace tessmoor {

class TDialogs {
public:
    // The error box: the error icon, the title "Error" and one OK button.
    static void ShowError(QWidget* parent, const QString& text);
    // The report of an unexpected failure. True when the user goes on, false to end the program.
    static bool AskToGoOnAfterFailure(QWidget* parent, const QString& text);
    // Shows the file dialog modally; true when the user confirmed a file.
    static bool RunFileDialog(QFileDialog& dialog);

    // For tests: from now on no dialog waits for the user. File dialogs take the queued answers
    // (a path to confirm; none cancels), failure reports get `goOn`, and the texts of all boxes
    // are kept for TakeShownTexts.
    static void NeverWaitForUser();
    // For tests that answer the real boxes themselves: dialogs are shown and wait again.
    static void WaitForUser();
    static void AnswerNextFileDialog(const QString& path);
    static void CancelNextFileDialog();
    static void AnswerFailureReports(bool goOn);
    // The texts of the boxes "shown" since the last call, oldest first.
    static QStringList TakeShownTexts();
};

}  // namespace tessmoor
