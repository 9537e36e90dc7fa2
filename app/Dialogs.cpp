#include "app/Dialogs.h"

#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <deque>
#include <optional>
#include <utility>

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

// Where a line may break although there is no blank: a path has none, and a box would cut it off
// at the screen's edge.
constexpr QChar kBreak(0x200B);  // zero-width space
constexpr qsizetype kLongestUnbroken = 24;

// The text with a break allowed after each separator and within any long run without one.
QString Wrappable(const QString& text) {
    QString wrappable;
    wrappable.reserve(text.size() + text.size() / 8);
    qsizetype run = 0;  // characters since the last place to break
    for (const QChar character : text) {
        wrappable += character;
        const bool separator = character == u'/' || character == u'\\';
        if (separator || ++run == kLongestUnbroken) {
            wrappable += kBreak;
            run = 0;
        } else if (character.isSpace()) {
            run = 0;
        }
    }
    return wrappable;
}

// A message box with the error icon whose text wraps also within long paths. What it copies has
// no trace of that: Ctrl+C gives its title, text and buttons as written (as Windows' own boxes
// copy them), and a selection of the text copies without the break points.
class TErrorBox : public QMessageBox {
public:
    TErrorBox(const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(Critical, WindowTexts().errorTitle, Wrappable(text), buttons, parent), text_(text) {
        setTextFormat(Qt::PlainText);  // paths may hold anything
        setAccessibleDescription(text);  // read out with the title when the box opens
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [] {
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (const QString copied = clipboard->text(); copied.contains(kBreak))
                clipboard->setText(QString(copied).remove(kBreak));
        });
    }
    void SetInformativeText(const QString& text) {
        setInformativeText(text);
        informative_ = text;
        setAccessibleDescription(text_ + u'\n' + text);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString line = QStringLiteral("---------------------------\n");
        QString copied = line + windowTitle() + u'\n' + line + text_ + u'\n' + line;
        if (!informative_.isEmpty()) copied += informative_ + u'\n' + line;
        for (const QAbstractButton* button : buttons()) copied += QString(button->text()).remove(u'&') + QStringLiteral("   ");
        copied = copied.trimmed() + u'\n' + line;
        QGuiApplication::clipboard()->setText(copied);
    }

private:
    QString text_;
    QString informative_;
};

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
    return dialog.result() == QDialog::Accepted;
}

void TDialogs::NeverWaitForUser() { Answers().active = true; }

void TDialogs::WaitForUser() { Answers().active = false; }

void TDialogs::AnswerNextFileDialog(const QString& path) { Answers().files.emplace_back(path); }

void TDialogs::CancelNextFileDialog() { Answers().files.emplace_back(std::nullopt); }

void TDialogs::AnswerFailureReports(bool goOn) { Answers().goOn = goOn; }

QStringList TDialogs::TakeShownTexts() { return std::exchange(Answers().shownTexts, {}); }

}  // namespace tessmoor
