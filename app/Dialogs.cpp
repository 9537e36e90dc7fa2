#include "app/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <deque>
#include <optional>
#include <utility>

#include "app/ErrorBox.h"
#include "app/WindowTexts.h"

namespace tessmoor {

namespace {

struct TAnswers {
    bool active = false;
    std::deque<std::optional<QString>> files;  // nothing: cancel
    bool goOn = true;
    QStringList shownTexts;
};

TAnswers& Answers() {
    static TAnswers answers;
    return answers;
}

}  // namespace

void TDialogs::ShowError(QWidget* parent, const QString& text) {
    if (Answers().active) {
        Answers().shownTexts << text;
        return;
    }
    TErrorBox box(text, QMessageBox::Ok, parent);
    box.exec();
}

bool TDialogs::AskToGoOnAfterFailure(QWidget* parent, const QString& text) {
    if (Answers().active) {
        Answers().shownTexts << text;
        return Answers().goOn;
    }
    const TWindowTexts& texts = WindowTexts();
    TErrorBox box(text, QMessageBox::NoButton, parent);
    box.SetInformativeText(texts.failureReportQuestion);
    QPushButton* goOn = box.addButton(texts.failureReportGoOn, QMessageBox::AcceptRole);
    box.addButton(texts.failureReportQuit, QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.exec();
    return box.clickedButton() == goOn;
}

bool TDialogs::RunFileDialog(QFileDialog& dialog) {
    if (!Answers().active) return dialog.exec() == QDialog::Accepted;

    std::optional<QString> answer;
    if (!Answers().files.empty()) {
        answer = Answers().files.front();
        Answers().files.pop_front();
    }
    // The real dialog is shown and confirmed as a user would, so that whatever it does on the
    // way (and when it is destroyed) happens in tests too.
    dialog.show();
    if (answer) {
        dialog.selectFile(*answer);
        static_cast<QDialog&>(dialog).accept();
    } else {
        static_cast<QDialog&>(dialog).reject();
    }
    // As the system does when a dialog closes, the window that opened it is active again.
    if (QWidget* owner = dialog.parentWidget(); owner != nullptr && owner->isVisible()) {
        owner->window()->activateWindow();
        QCoreApplication::processEvents();
    }
    return dialog.result() == QDialog::Accepted;
}

void TDialogs::NeverWaitForUser() { Answers().active = true; }

void TDialogs::WaitForUser() { Answers().active = false; }

void TDialogs::AnswerNextFileDialog(const QString& path) { Answers().files.emplace_back(path); }

void TDialogs::CancelNextFileDialog() { Answers().files.emplace_back(std::nullopt); }

void TDialogs::AnswerFailureReports(bool goOn) { Answers().goOn = goOn; }

QStringList TDialogs::TakeShownTexts() { return std::exchange(Answers().shownTexts, {}); }

}  // namespace tessmoor
