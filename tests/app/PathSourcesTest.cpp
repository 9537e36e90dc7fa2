// The four ways a path reaches the path field: the command line, the file dialog, dropping on
// the window, typing. Each ends in the file's checksums.
#include <QDir>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTest>

#include "Fixtures.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"

namespace tessmoor::tests {

namespace {

const QByteArray kContent = "The quick brown fox jumps over the lazy dog";

}  // namespace

class TPathSourcesTest : public QObject {
    Q_OBJECT

    TScratch scratch_;
    QString file_;
    TReference expected_;

private slots:
    void initTestCase() {
        file_ = scratch_.Write("fox.txt", kContent);
        expected_ = ReferenceChecksums(kContent);
    }

    void cleanup() { TDialogs::TakeShownTexts(); }

    void commandLineFirstArgument() {
        TMainForm form({"tessmoor", file_, "ignored"});
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.edit_File->text(), file_);
        QTRY_COMPARE(form.edit_SHA256Checksum->text(), expected_.sha256);
        QCOMPARE(form.edit_MD5Checksum->text(), expected_.md5);
        QCOMPARE(form.edit_SHA1Checksum->text(), expected_.sha1);
    }

    void commandLineNonAsciiPath() {
        const QString path = scratch_.Write(QStringLiteral("prüfsumme-✓ ü.bin"), kContent);
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.edit_File->text(), path);
        QTRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
    }

    void noArgumentLeavesEverythingEmpty() {
        TMainForm form({"tessmoor"});
        QSignalSpy changes(form.edit_File, &QLineEdit::textChanged);
        QVERIFY(ShowAndWait(form));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!form.IsCalculating());
        QCOMPARE(form.edit_MD5Checksum->text(), QString());
    }

    void dialogConfirmed() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        TDialogs::AnswerNextFileDialog(file_);
        QTest::mouseClick(form.bbtn_FileOpen, Qt::LeftButton);
        QCOMPARE(form.edit_File->text(), QDir::toNativeSeparators(file_));
        QTRY_COMPARE(form.edit_SHA1Checksum->text(), expected_.sha1);

        QVERIFY(form.opdl_FileOpen);
        QCOMPARE(form.opdl_FileOpen->windowTitle(), QStringLiteral("Select file..."));
        QCOMPARE(form.opdl_FileOpen->fileMode(), QFileDialog::AnyFile);
#ifdef Q_OS_WIN
        QCOMPARE(form.opdl_FileOpen->nameFilters(), QStringList{"All Files (*.*)"});
#else
        QCOMPARE(form.opdl_FileOpen->nameFilters(), QStringList{"All Files (*)"});
#endif
    }

    void dialogIsFreshEachTime() {
        TMainForm form({"tessmoor"});
        TDialogs::CancelNextFileDialog();
        form.bbtn_FileOpen->click();
        const QPointer<QFileDialog> first = form.opdl_FileOpen;
        TDialogs::CancelNextFileDialog();
        form.bbtn_FileOpen->click();
        QVERIFY(first.isNull());  // replaced, not reused
        QVERIFY(form.opdl_FileOpen);
    }

    void dialogCancelledChangesNothing() {
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowAndWait(form));
        QTRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
        QSignalSpy changes(form.edit_File, &QLineEdit::textChanged);
        TDialogs::CancelNextFileDialog();
        form.bbtn_FileOpen->click();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(form.edit_MD5Checksum->text(), expected_.md5);
    }

    void dialogTakesANameThatDoesNotExist() {
        TMainForm form({"tessmoor"});
        const QString missing = scratch_.Path("not-there-yet.iso");
        TDialogs::AnswerNextFileDialog(missing);
        form.bbtn_FileOpen->click();
        QCOMPARE(form.edit_File->text(), QDir::toNativeSeparators(missing));
        QVERIFY(!form.IsCalculating());
    }

    void enterPressesTheFileOpenButton() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.edit_File->setFocus();
        TDialogs::AnswerNextFileDialog(file_);
        QTest::keyClick(form.edit_File, Qt::Key_Return);
        QCOMPARE(form.edit_File->text(), QDir::toNativeSeparators(file_));
    }

    void enterOnAnotherButtonPressesThatButton() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        QSignalSpy about(&form, &TMainForm::AboutRequested);
        form.bbtn_About->setFocus();
        QTest::keyClick(form.bbtn_About, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(about.count(), 1);
        QVERIFY(!form.opdl_FileOpen);  // no dialog was opened
    }

    void dropTakesTheFirstPath_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the path field") << "edit_File";
        QTest::newRow("on a comparison field") << "edit_SHA1Comparison";
        QTest::newRow("on a checksum field") << "edit_MD5Checksum";
        QTest::newRow("on the window") << "TMainForm";
        QTest::newRow("on a group box") << "grb_Comparison";
    }

    void dropTakesTheFirstPath() {
        QFETCH(QString, target);
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        const auto* widget = target == "TMainForm" ? &form : form.findChild<QWidget*>(target);
        const QString second = scratch_.Write("second.txt", "second");

        QVERIFY(DropOn(form, widget, {file_, second, scratch_.Path("")}));
        QCOMPARE(form.edit_File->text(), QDir::toNativeSeparators(file_));  // a path, not file:// text
        QCOMPARE(form.edit_SHA1Comparison->text(), QString());
        QTRY_COMPARE(form.edit_SHA256Checksum->text(), expected_.sha256);
    }

    void droppedFolderEmptiesTheFields() {
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowAndWait(form));
        QTRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
        QVERIFY(DropOn(form, form.edit_File, {QDir::cleanPath(scratch_.Path(""))}));
        QCOMPARE(form.edit_File->text(), QDir::toNativeSeparators(QDir::cleanPath(scratch_.Path(""))));
        QCOMPARE(form.edit_MD5Checksum->text(), QString());
        QVERIFY(!form.IsCalculating());
    }

    // The path as the system writes it: drops and the dialog give it so (with \ on Windows).
    void theSamePathAgainChangesNothing() {
        const QString native = QDir::toNativeSeparators(file_);
        TMainForm form({"tessmoor", native});
        QVERIFY(ShowAndWait(form));
        QTRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
        QSignalSpy changes(form.edit_File, &QLineEdit::textChanged);

        QVERIFY(DropOn(form, form.edit_File, {file_}));
        TDialogs::AnswerNextFileDialog(file_);
        form.bbtn_FileOpen->click();
        form.SetPathText(native);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!form.IsCalculating());
        QCOMPARE(form.edit_MD5Checksum->text(), expected_.md5);
    }

    void typing() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        QSignalSpy changes(form.edit_File, &QLineEdit::textChanged);
        QTest::keyClicks(form.edit_File, file_);
        QCOMPARE(changes.count(), file_.size());  // one calculation per keystroke
        QTRY_COMPARE(form.edit_SHA256Checksum->text(), expected_.sha256);
        QCOMPARE(form.edit_MD5Checksum->text(), expected_.md5);

        QTest::keyClick(form.edit_File, Qt::Key_Backspace);  // now names nothing
        QCOMPARE(form.edit_MD5Checksum->text(), QString());
        QVERIFY(!form.IsCalculating());
    }
};

TESSMOOR_REGISTER_TEST(TPathSourcesTest);

}  // namespace tessmoor::tests

#include "PathSourcesTest.moc"
