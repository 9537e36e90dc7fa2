// The real error box and the real report of unexpected failures, shown on the platform (Wine's
// `windows` under Wine) and answered through their buttons as a user would.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "Fixtures.h"
#include "app/ChecksumJob.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"
#include "app/ReportTiming.h"
#include "app/WindowTexts.h"
#include "platform/File.h"

namespace tessmoor::tests {

namespace {

const QString kZeroWidthSpace(QChar(0x200B));

// What a box showed when it was answered.
struct TSeenBox {
    bool shown = false;
    QString title, text, informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    const QWidget* parent = nullptr;
    bool onScreen = false;
};

// While it exists, waits (in the box's own event loop) for the next message box to be on the
// screen, notes what it shows in `seen`, and answers it with `answer`.
class TBoxAnswerer {
public:
    explicit TBoxAnswerer(std::function<void(QMessageBox&)> answer) {
        QObject::connect(&poll_, &QTimer::timeout, [this, answer = std::move(answer)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed()) return;
            poll_.stop();
            Note(*box);
            answer(*box);
        });
        poll_.start(10);
    }

    TSeenBox seen;

private:
    void Note(const QMessageBox& box) {
        seen.shown = true;
        seen.title = box.windowTitle();
        seen.text = box.text().remove(QChar(0x200B));  // the points where a long path may wrap
        seen.informativeText = box.informativeText();
        seen.icon = box.icon();
        for (const QAbstractButton* button : box.buttons()) seen.buttons << button->text();
        seen.defaultButton = box.defaultButton() != nullptr ? box.defaultButton()->text() : QString();
        seen.parent = box.parentWidget();
        seen.onScreen = box.screen()->availableGeometry().contains(box.frameGeometry());
    }

    QTimer poll_;
};

void ClickButton(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text) return QTest::mouseClick(button, Qt::LeftButton);
    box.done(-1);  // no such button: the test fails on what it saw
}

// Runs the event loop until the program ends or `ms` pass; the exit code, or `timeoutCode`.
int RunEventLoop(int ms, int timeoutCode) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [timeoutCode] { QCoreApplication::exit(timeoutCode); });
    guard.start(ms);
    return QCoreApplication::exec();
}

}  // namespace

class TDialogBoxesTest : public QObject {
    Q_OBJECT

    TScratch scratch_;

private slots:
    void init() { TDialogs::WaitForUser(); }
    void cleanup() {
        TDialogs::NeverWaitForUser();
        TChecksumJob::ReplaceComputeForTests(nullptr);
    }

    void errorBoxForAFileThatCannotBeRead() {
        const QString path = scratch_.Write("held.bin", "held");
#ifdef Q_OS_WIN
        // Another program has it open for writing: Tessmoor's read-only, deny-write open fails.
        QFile holder(path);
        QVERIFY(holder.open(QIODevice::Append));
#else
        TChecksumJob::ReplaceComputeForTests([](const std::string& file, const TChecksumOptions&) -> TChecksums {
            throw EInOutError(TFileAction::Open, file, "Permission denied", 13);
        });
#endif
        const QString expected = "Unable to open file\n\"" + path + "\": ";
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form) && Activate(form));
        TBoxAnswerer answerer([](QMessageBox& box) { ClickButton(box, "OK"); });
        const TSeenBox& seen = answerer.seen;
        form.SetPathText(path);
        TRY_VERIFY(seen.shown);
        TRY_VERIFY(!form.IsCalculating());
        TRY_VERIFY(QApplication::activeModalWidget() == nullptr);

        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QVERIFY2(seen.text.startsWith(expected) && seen.text.size() > expected.size(), qPrintable(seen.text));  // and a reason
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QCOMPARE(seen.parent, &form);
        QVERIFY(seen.onScreen);
        QVERIFY(form.edit_MD5Checksum->text().isEmpty());

        // Once the box is answered, the window goes on.
#ifdef Q_OS_WIN
        holder.close();
#else
        TChecksumJob::ReplaceComputeForTests(nullptr);
#endif
        form.bbtn_Calculate->click();
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("held").md5);
    }

    // Enter takes the default button: the user goes on, and the program with them.
    void goingOnAfterAFailureKeepsTheProgram() {
        const QString path = scratch_.Write("file.txt", "content");
        TMainForm form({"tessmoor", path});
        form.OnApplyTexts = [] { throw std::runtime_error("Unable to open file \"Tessmoor.ini\""); };
        TBoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
        const TSeenBox& seen = answerer.seen;
        QVERIFY(ShowAndWait(form));
        TRY_VERIFY(seen.shown);

        const TWindowTexts texts;
        QCOMPARE(seen.title, texts.errorTitle);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.text, QStringLiteral("Unable to open file \"Tessmoor.ini\""));
        QCOMPARE(seen.informativeText, texts.failureReportQuestion);
        QCOMPARE(seen.buttons.size(), 2);
        QVERIFY(seen.buttons.contains(texts.failureReportGoOn) && seen.buttons.contains(texts.failureReportQuit));
        QCOMPARE(seen.defaultButton, texts.failureReportGoOn);
        QVERIFY(seen.onScreen);

        QCOMPARE(RunEventLoop(500, 7), 7);  // nothing ended the program
        QVERIFY(form.isVisible());
        form.SetPathText(path);
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("content").md5);
    }

    // A path of 346 characters wraps within the box rather than running off its edge. Ctrl+C
    // still copies it exactly, as the user may paste it elsewhere: without the box's own break
    // points, with the zero-width space that the file's name holds. A selection of the text copies
    // the same way. What other programs put on the clipboard meanwhile stays as they put it.
    void aLongPathWrapsAndCopiesExactly() {
        const QString name = QString(60, u'f') + kZeroWidthSpace + QString(60, u'f');
        QString folder = QString(200, u'd');
        QVERIFY(QDir().mkpath(scratch_.Path(folder)));
        QString path = QDir::toNativeSeparators(scratch_.Write(folder + '/' + name, "long"));
        while (path.size() < 346) {  // whatever the length of the temporary folder's path
            folder += '/' + QString(std::min<qsizetype>(200, 346 - path.size()), u'e');
            QVERIFY(QDir().mkpath(scratch_.Path(folder)));
            path = QDir::toNativeSeparators(scratch_.Write(folder + '/' + name, "long"));
        }
        TChecksumJob::ReplaceComputeForTests([](const std::string& file, const TChecksumOptions&) -> TChecksums {
            throw EInOutError(TFileAction::Open, file, "Permission denied", 13);
        });
        const QString text = "Unable to open file\n\"" + path + "\": Permission denied";
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form) && Activate(form));
        bool fits = false;
        QString copied, selected, others;
        TBoxAnswerer answerer([&](QMessageBox& box) {
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            fits = label != nullptr && label->minimumSizeHint().width() <= label->width() &&
                   box.screen()->availableGeometry().contains(box.frameGeometry());
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            QTest::keySequence(&box, QKeySequence::Copy);
            copied = clipboard->text();
            if (label != nullptr && (label->textInteractionFlags() & Qt::TextSelectableByMouse)) {
                label->setFocus();
                label->setSelection(0, static_cast<int>(label->text().size()));
                QTest::keySequence(label, QKeySequence::Copy);
                selected = clipboard->text();
            }
            clipboard->setText("other" + kZeroWidthSpace + "program");  // as another program would
            QCoreApplication::processEvents();
            others = clipboard->text();
            ClickButton(box, "OK");
        });
        form.SetPathText(path);
        TRY_VERIFY(answerer.seen.shown);
        QVERIFY(fits);
        QVERIFY2(copied.contains('\n' + text + '\n'), qPrintable(copied));
        QCOMPARE(copied.count(kZeroWidthSpace), 1);
        if (!selected.isNull()) QCOMPARE(selected, text);
        QCOMPARE(others, "other" + kZeroWidthSpace + "program");
    }

    // Each activation of the window looks at the file again, that at the closing of a box too: a
    // download still being written must not bring the box back at every look.
    void aDownloadBeingWrittenRaisesOneBox() {
        const QString path = scratch_.Write("downloading.iso", "the first part");
        TChecksumJob::ReplaceComputeForTests(
            [](const std::string& file, const TChecksumOptions&) { return FailAsStillWritten(file); });
        TMainForm form({"tessmoor", path});
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        auto first = std::make_unique<TBoxAnswerer>([](QMessageBox& box) { ClickButton(box, "OK"); });
        QVERIFY(ShowAndWait(form) && Activate(form));
        TRY_VERIFY(first->seen.shown);
        TBoxAnswerer again([](QMessageBox& box) { ClickButton(box, "OK"); });
        QWidget elsewhere;  // the user goes elsewhere and comes back
        elsewhere.setGeometry(20, 20, 200, 100);
        elsewhere.show();
        for (int look = 0; look < 2; ++look) {
            QVERIFY(Activate(elsewhere));
            QFile grows(path);
            QVERIFY(grows.open(QIODevice::Append) && grows.write(" written meanwhile") > 0);
            grows.close();
            const qsizetype before = ended.count();
            QVERIFY(Activate(form));
            TRY_VERIFY(ended.count() > before && !form.IsCalculating());  // looked at again, and failed again
        }
        QTest::qWait(3 * kTypingPauseMs);  // a box would be due by now
        QVERIFY(!again.seen.shown);
        QVERIFY(form.edit_MD5Checksum->text().isEmpty());
    }

    // The user types a path that fails and opens the file dialog before the report is due: the
    // box waits for the dialog to close rather than covering it.
    void aReportWaitsForTheFileDialogToClose() {
        const QString path = QDir::toNativeSeparators(scratch_.Write("refused.iso", "refused"));
        std::atomic<bool> fail = false;
        FailOnceTold(fail, TFileAction::Open, "Permission denied", 13);
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form) && Activate(form));
        bool dialogOpenUnderTheBox = true;
        TBoxAnswerer answerer([&](QMessageBox& box) {
            dialogOpenUnderTheBox = form.opdl_FileOpen && form.opdl_FileOpen->isVisible();
            ClickButton(box, "OK");
        });
        form.SetPathText(path);

        // While the dialog is open, the calculation fails and its report falls due, long ago.
        QElapsedTimer sinceTheFailure;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            if (!form.opdl_FileOpen || !form.opdl_FileOpen->isVisible()) return;
            fail = true;
            if (form.IsCalculating()) return;
            if (!sinceTheFailure.isValid()) sinceTheFailure.start();
            if (sinceTheFailure.elapsed() < 3 * kTypingPauseMs) return;
            user.stop();
            form.opdl_FileOpen->reject();
        });
        user.start(10);
        QTest::mouseClick(form.bbtn_FileOpen, Qt::LeftButton);  // returns when the dialog has closed
        QVERIFY(sinceTheFailure.isValid());
        QVERIFY(Activate(form));  // as the system does (Qt's offscreen screen leaves it to the program)
        TRY_VERIFY(answerer.seen.shown);
        QVERIFY(!dialogOpenUnderTheBox);
        QCOMPARE(answerer.seen.parent, &form);
    }

    void quittingAtAFailureEndsTheProgram() {
        TMainForm form({"tessmoor"});
        form.OnApplyTexts = [] { throw std::runtime_error("broken"); };
        TBoxAnswerer answerer([](QMessageBox& box) { ClickButton(box, TWindowTexts().failureReportQuit); });
        const TSeenBox& seen = answerer.seen;
        form.show();
        QVERIFY(seen.shown);  // the box was answered while the window was first shown
        QCOMPARE(seen.text, QStringLiteral("broken"));
        QCOMPARE(RunEventLoop(5000, 99), EXIT_FAILURE);
    }
};

TESSMOOR_REGISTER_TEST(TDialogBoxesTest);

}  // namespace tessmoor::tests

#include "DialogBoxesTest.moc"
