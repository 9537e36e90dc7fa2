// The four ways a path reaches the path field: the command line, the file dialog, dropping on
// the window, typing. Each ends in the file's checksums.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "Fixtures.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"
#include "app/UnlistedNames.h"
#include "app/WindowTexts.h"

namespace tessmoor::tests {

namespace {

const QByteArray kContent = "The quick brown fox jumps over the lazy dog";

// A file of exactly that name: on Windows in the literal form, in which a trailing dot or blank
// stays (Qt's file functions would drop it).
QString WriteExactly(const QString& path, const QByteArray& content) {
#ifdef Q_OS_WIN
    const std::wstring literal = L"\\\\?\\" + QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = ::CreateFileW(literal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool done = file != INVALID_HANDLE_VALUE &&
                      ::WriteFile(file, content.constData(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                      written == static_cast<DWORD>(content.size());
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
#else
    QFile file(path);
    const bool done = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
#endif
    if (!done) throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

#ifndef Q_OS_WIN
// A file whose name is any bytes, which Qt's own file functions cannot name.
QByteArray WriteByName(const QByteArray& name, const QByteArray& content) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && ::write(fd, content.constData(), content.size()) == content.size();
    if (fd >= 0) ::close(fd);
    if (!written) throw std::runtime_error("cannot write " + name.toStdString());
    return name;
}
#endif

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
        TRY_COMPARE(form.edit_SHA256Checksum->text(), expected_.sha256);
        QCOMPARE(form.edit_MD5Checksum->text(), expected_.md5);
        QCOMPARE(form.edit_SHA1Checksum->text(), expected_.sha1);
    }

    void commandLineNonAsciiPath() {
        const QString path = scratch_.Write(QStringLiteral("prüfsumme-✓ ü.bin"), kContent);
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.edit_File->text(), path);
        TRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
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
        TRY_COMPARE(form.edit_SHA1Checksum->text(), expected_.sha1);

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
        TRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
        QSignalSpy changes(form.edit_File, &QLineEdit::textChanged);
        TDialogs::CancelNextFileDialog();
        form.bbtn_FileOpen->click();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(form.edit_MD5Checksum->text(), expected_.md5);
    }

    // A name typed into the dialog need not exist; the window then says that it names no file.
    void dialogTakesANameThatDoesNotExist() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form) && Activate(form));
        const QString missing = QDir::toNativeSeparators(scratch_.Path("not-there-yet.iso"));
        TDialogs::AnswerNextFileDialog(missing);
        form.bbtn_FileOpen->click();
        QCOMPARE(form.edit_File->text(), missing);
        const QStringList shown = ShownOnceDue();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("Unable to open file\n\"" + missing + "\": "), qPrintable(shown.first()));
        QCOMPARE(form.edit_MD5Checksum->text(), QString());
    }

    void enterPressesTheFileOpenButton() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        form.activateWindow();
        QVERIFY(test::WaitForWindowActive(&form));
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
        TRY_COMPARE(form.edit_SHA256Checksum->text(), expected_.sha256);
    }

    // A dropped folder empties the fields, with a word: the drop was deliberate, and silence
    // would look like a drop that did not arrive.
    void droppedFolderEmptiesTheFields() {
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowAndWait(form) && Activate(form));
        TRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
        const QString folder = QDir::toNativeSeparators(QDir::cleanPath(scratch_.Path("")));
        QVERIFY(DropOn(form, form.edit_File, {folder}));
        QCOMPARE(form.edit_File->text(), folder);
        QCOMPARE(form.edit_MD5Checksum->text(), QString());
        const QStringList shown = ShownOnceDue();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("Unable to open file\n\"" + folder + "\": "), qPrintable(shown.first()));
        QCOMPARE(form.edit_MD5Checksum->text(), QString());
    }

    // Windows drops a trailing dot or blank of a name as it resolves a path, so that "dot.txt."
    // would name "dot.txt". A name from the command line, the dialog or a drop reaches its own
    // file; elsewhere such names are ordinary. (On Windows the test's answer to the dialog passes
    // through Qt's own resolution of the name, which drops the dot before the window sees it; the
    // system's dialog keeps it.)
    void namesTheSystemWouldChangeReachTheirOwnFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("trailing dot") << "dot.txt.";
        QTest::newRow("trailing blank") << "space.txt ";
    }
    void namesTheSystemWouldChangeReachTheirOwnFile() {
        QFETCH(QString, name);
        scratch_.Write(name.chopped(1), "the file of the name without its last character");
        const QString path = QDir::toNativeSeparators(WriteExactly(scratch_.Path(name), kContent));
        for (const int source : {0, 1, 2}) {
#ifdef Q_OS_WIN
            if (source == 1) continue;
#endif
            TMainForm form(source == 0 ? QStringList{"tessmoor", path} : QStringList{"tessmoor"});
            QVERIFY(ShowAndWait(form));
            if (source == 1) {
                TDialogs::AnswerNextFileDialog(path);
                form.bbtn_FileOpen->click();
            } else if (source == 2) {
                QVERIFY(DropOn(form, form.edit_File, {path}));
            }
            const char* const sources[] = {"command line", "file dialog", "drop"};
            QVERIFY2(form.edit_File->text() == path, sources[source]);
            TRY_COMPARE(form.edit_MD5Checksum->text(), expected_.md5);
            QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        }
    }

#ifndef Q_OS_WIN
    // Linux names are bytes, not always UTF-8 text. The field shows such a name with replacement
    // characters; the window hashes the file by its bytes as long as the field shows it
    // unchanged. An edit makes the text a typed path, which names no file.
    void namesThatAreNotUtf8AreHashedByTheirBytes_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("command line") << false;
        QTest::newRow("drop") << true;
    }
    void namesThatAreNotUtf8AreHashedByTheirBytes() {
        QFETCH(bool, dropped);
        const QByteArray name = WriteByName(QFile::encodeName(QDir::cleanPath(scratch_.Path(""))) + "/bad\xff\xfename.txt", kContent);
        auto form = dropped ? std::make_unique<TMainForm>(QStringList{"tessmoor"})
                            : std::make_unique<TMainForm>(TGivenPath::FromSystem(name.toStdString()));
        QVERIFY(ShowAndWait(*form));
        const QByteArray uriList = "file://" + name.toPercentEncoding("/") + "\r\n";
        if (dropped) QVERIFY(DropUriList(*form, form->edit_File, uriList));
        const QString shown = QFile::decodeName(name);
        QVERIFY(shown.contains(QChar::ReplacementCharacter));
        QCOMPARE(form->edit_File->text(), shown);
        TRY_COMPARE(form->edit_SHA256Checksum->text(), expected_.sha256);
        QCOMPARE(form->edit_MD5Checksum->text(), expected_.md5);
        // Dropped again while the field shows it: calculated afresh, still by its bytes.
        QVERIFY(DropUriList(*form, form->edit_File, uriList));
        QVERIFY(form->edit_MD5Checksum->text().isEmpty());
        TRY_COMPARE(form->edit_MD5Checksum->text(), expected_.md5);

        form->edit_File->setFocus();
        QTest::keyClick(form->edit_File, Qt::Key_End);
        QTest::keyClick(form->edit_File, Qt::Key_X);
        QTest::keyClick(form->edit_File, Qt::Key_Backspace);
        QCOMPARE(form->edit_File->text(), shown);
        QCOMPARE(form->edit_MD5Checksum->text(), QString());
        QVERIFY(!form->IsCalculating());
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    // Qt's file dialog leaves such names out; in a folder that holds one, a note below the list
    // says so and how else the file can be given.
    void theFileDialogSaysWhyItLeavesNamesOut_data() {
        QTest::addColumn<bool>("unlisted");
        QTest::newRow("a name that is not UTF-8 text") << true;
        QTest::newRow("UTF-8 names only") << false;
    }
    void theFileDialogSaysWhyItLeavesNamesOut() {
        QFETCH(bool, unlisted);
        const QString subfolder = unlisted ? "with-unlisted" : "listed-only";
        const QString folder = scratch_.Path(subfolder);
        QVERIFY(QDir().mkpath(folder));
        const QString listed = scratch_.Write(subfolder + "/listed.txt", kContent);
        if (unlisted) WriteByName(QFile::encodeName(folder) + "/\xe9t\xe9.txt", kContent);  // Latin-1
        TMainForm form({"tessmoor", listed});
        QVERIFY(ShowAndWait(form));
        TDialogs::CancelNextFileDialog();
        form.bbtn_FileOpen->click();
        QVERIFY(form.opdl_FileOpen);
        const QLabel* note = UnlistedNamesNote(*form.opdl_FileOpen);
        QVERIFY(note != nullptr);
        QCOMPARE(note->isVisibleTo(form.opdl_FileOpen), unlisted);
        QCOMPARE(note->text(), WindowTexts().unlistedNamesNote);
    }
#endif

    void typing() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        QSignalSpy changes(form.edit_File, &QLineEdit::textChanged);
        QTest::keyClicks(form.edit_File, file_);
        QCOMPARE(changes.count(), file_.size());  // one calculation per keystroke
        TRY_COMPARE(form.edit_SHA256Checksum->text(), expected_.sha256);
        QCOMPARE(form.edit_MD5Checksum->text(), expected_.md5);

        QTest::keyClick(form.edit_File, Qt::Key_Backspace);  // now names nothing
        QCOMPARE(form.edit_MD5Checksum->text(), QString());
        QVERIFY(!form.IsCalculating());
    }
};

TESSMOOR_REGISTER_TEST(TPathSourcesTest);

}  // namespace tessmoor::tests

#include "PathSourcesTest.moc"
