// The file behind the shown path changes: a new download under the same name, a download still
// being written, a file removed. The window never keeps showing a verdict for bytes that are gone.
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "Fixtures.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"
#include "platform/File.h"

namespace tessmoor::tests {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path FsPath(const QString& path) { return fs::path(path.toStdWString()); }

bool AllChecksumFieldsEmpty(const TMainForm& form) {
    return form.edit_MD5Checksum->text().isEmpty() && form.edit_SHA1Checksum->text().isEmpty() &&
           form.edit_SHA256Checksum->text().isEmpty();
}

// Changes the file as a new download or a writer would.
using TChange = std::function<void(const TScratch& scratch, const QString& name)>;

// Makes the path "current/latest.bin" name the file "B.bin" in place of "A.bin" (its copy, or the
// file its link leads to).
using TRepoint = std::function<void(const TScratch& scratch)>;

void Overwrite(const TScratch& scratch, const QString& name, const QByteArray& content) {
    QFile file(scratch.Path(name));
    if (!file.open(QIODevice::ReadWrite) || file.write(content) != content.size())
        throw std::runtime_error("cannot overwrite " + name.toStdString());
}

}  // namespace

class TChangedFileTest : public QObject {
    Q_OBJECT

    TScratch scratch_;
    std::unique_ptr<QWidget> elsewhere_;  // a window of the program to switch to and back from

    // Shows the window with the file's checksums and its MD5 pasted: green.
    bool ShowGreen(TMainForm& form, const QByteArray& content) {
        if (!ShowAndWait(form) || !Activate(form)) return false;
        const TReference expected = ReferenceChecksums(content);
        if (!test::WaitFor([&] { return form.edit_SHA256Checksum->text() == expected.sha256; })) return false;
        form.edit_MD5Comparison->setText(expected.md5);
        return ShowsPictureOf(form.img_ResultMD5, form.img_button_green);
    }

    bool SwitchAwayAndBack(TMainForm& form, const std::function<void()>& meanwhile) {
        if (!Activate(*elsewhere_)) return false;
        meanwhile();
        return Activate(form);
    }

private slots:
    void initTestCase() {
        elsewhere_ = std::make_unique<QWidget>();
        elsewhere_->setGeometry(20, 20, 200, 100);
        elsewhere_->show();
        QVERIFY(test::WaitForWindowExposed(elsewhere_.get()));
    }
    void cleanupTestCase() { elsewhere_.reset(); }
    void cleanup() {
        TChecksumJob::ReplaceComputeForTests({});
        TDialogs::TakeShownTexts();
    }

    // Choosing or dropping the path that the field already holds is a new choice: the file may be
    // a new download under the same name. The old checksums go at once.
    void givingTheSamePathAgainCalculatesAfresh_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("file dialog") << false;
        QTest::newRow("drop") << true;
    }
    void givingTheSamePathAgainCalculatesAfresh() {
        QFETCH(bool, dropped);
        const QString path = QDir::toNativeSeparators(scratch_.Write("dl.iso", "the first download"));
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowGreen(form, "the first download"));
        scratch_.Write("dl.iso", "the other download");  // the same size

        QSignalSpy changes(form.edit_File, &QLineEdit::textChanged);
        if (dropped) {
            QVERIFY(DropOn(form, form.edit_File, {path}));
        } else {
            TDialogs::AnswerNextFileDialog(path);
            form.bbtn_FileOpen->click();
        }
        QCOMPARE(changes.count(), 0);  // the same text
        QVERIFY(AllChecksumFieldsEmpty(form));
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("the other download").md5);
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_red));
    }

    // Pasting the text that the field holds changes nothing, as the system's own edit box does.
    void pastingTheSameTextChangesNothing() {
        const QString path = scratch_.Write("same.txt", "same");
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowGreen(form, "same"));
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        form.SetPathText(path);
        QVERIFY(!form.IsCalculating());
        QTest::qWait(50);
        QCOMPARE(ended.count(), 0);
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_green));
    }

    // After "The file changed while it was read" the user drops the file again once its download
    // has ended: it is read again.
    void givingAgainAfterAFailureTriesAgain() {
        const QString path = QDir::toNativeSeparators(scratch_.Write("late.iso", "complete at last"));
        std::atomic<bool> stillWritten = true;
        TChecksumJob::ReplaceComputeForTests([&](const std::string& file, const TChecksumOptions& options) {
            if (stillWritten) throw EInOutError(TFileAction::Read, file, "The file changed while it was read", 0);
            return ComputeChecksums(file, options);
        });
        TMainForm form({"tessmoor", path});
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        QVERIFY(ShowAndWait(form) && Activate(form));
        TRY_COMPARE(ended.count(), 1);
        QCOMPARE(TDialogs::TakeShownTexts().size(), 1);

        stillWritten = false;
        QVERIFY(DropOn(form, form.edit_File, {path}));
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("complete at last").md5);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    // Back in the window after the file changed: its checksums are calculated again, and the old
    // ones are gone before the new ones come.
    void aFileChangedMeanwhileIsCalculatedAgain_data() {
        QTest::addColumn<TChange>("change");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("rewritten in place, its time put back")
            << TChange([](const TScratch& scratch, const QString& name) {
                   QFile file(scratch.Path(name));
                   const QDateTime modified = QFileInfo(file).lastModified();
                   Overwrite(scratch, name, "BYTES AS THEY WERE FIRST");
                   file.open(QIODevice::ReadWrite);
                   file.setFileTime(modified, QFileDevice::FileModificationTime);
               })
            << QByteArray("BYTES AS THEY WERE FIRST");
        QTest::newRow("replaced under the same name")
            << TChange([](const TScratch& scratch, const QString& name) {
                   const QString download = scratch.Write("download.part", "the new download");
                   QFile::remove(scratch.Path(name));
                   QFile::rename(download, scratch.Path(name));
               })
            << QByteArray("the new download");
        QTest::newRow("grown")
            << TChange([](const TScratch& scratch, const QString& name) {
                   QFile file(scratch.Path(name));
                   file.open(QIODevice::Append);
                   file.write(" and more");
               })
            << QByteArray("Bytes as they were first and more");
    }
    void aFileChangedMeanwhileIsCalculatedAgain() {
        QFETCH(TChange, change);
        QFETCH(QByteArray, content);
        const QString path = scratch_.Write("changing.iso", "Bytes as they were first");
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowGreen(form, "Bytes as they were first"));
        QSignalSpy shown(form.edit_MD5Checksum, &QLineEdit::textChanged);

        QVERIFY(SwitchAwayAndBack(form, [&] { change(scratch_, "changing.iso"); }));
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums(content).md5);
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.first().first().toString(), QString());  // emptied first
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_red));
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    void anUnchangedFileIsNotCalculatedAgain() {
        const QString path = scratch_.Write("steady.iso", "steady");
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowGreen(form, "steady"));
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        for (int i = 0; i < 3; ++i) QVERIFY(SwitchAwayAndBack(form, [] {}));
        QTest::qWait(50);
        QCOMPARE(ended.count(), 0);
        QVERIFY(!form.IsCalculating());
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_green));
    }

    // A file that is gone leaves empty fields, as a path that names nothing does, without a word;
    // one that is there again (or appears under a typed path) gets its checksums.
    void aFileThatGoesAndComesIsFollowed() {
        const QString path = scratch_.Write("coming and going.iso", "here");
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowGreen(form, "here"));

        QVERIFY(SwitchAwayAndBack(form, [&] { QFile::remove(path); }));
        TRY_VERIFY(AllChecksumFieldsEmpty(form));
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_grey));

        QVERIFY(SwitchAwayAndBack(form, [&] { scratch_.Write("coming and going.iso", "back again"); }));
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("back again").md5);

        const QString typed = scratch_.Path("not yet.iso");
        form.SetPathText(typed);
        QVERIFY(SwitchAwayAndBack(form, [&] { scratch_.Write("not yet.iso", "arrived"); }));
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("arrived").md5);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    // The file is being read when the path comes to name another one, while the user stays in
    // the window or after coming back to it: the first file's checksums are never shown, those of
    // the file the path names are.
    void theChecksumsShownAreThoseOfTheFileThePathNames_data() {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<TRepoint>("repoint");
        QTest::addColumn<bool>("comingBack");
        const TRepoint renamedOver = [](const TScratch& scratch) {
            fs::rename(FsPath(scratch.Path("B.bin")), FsPath(scratch.Path("current/latest.bin")));
        };
        const TRepoint folderSwapped = [](const TScratch& scratch) {
            QDir().mkpath(scratch.Path("next"));
            fs::rename(FsPath(scratch.Path("B.bin")), FsPath(scratch.Path("next/latest.bin")));
            fs::rename(FsPath(scratch.Path("current")), FsPath(scratch.Path("current.old")));
            fs::rename(FsPath(scratch.Path("next")), FsPath(scratch.Path("current")));
        };
        const TRepoint linkPointedElsewhere = [](const TScratch& scratch) {
            fs::create_symlink(FsPath(scratch.Path("B.bin")), FsPath(scratch.Path("current/new")));
            fs::rename(FsPath(scratch.Path("current/new")), FsPath(scratch.Path("current/latest.bin")));
        };
        for (const bool comingBack : {false, true}) {
            const char* const when = comingBack ? ", coming back meanwhile" : ", staying";
            QTest::addRow("a new file renamed over it%s", when) << false << renamedOver << comingBack;
            QTest::addRow("its folder swapped%s", when) << false << folderSwapped << comingBack;
#ifndef Q_OS_WIN
            QTest::addRow("its link pointed elsewhere%s", when) << true << linkPointedElsewhere << comingBack;
#endif
        }
    }
    void theChecksumsShownAreThoseOfTheFileThePathNames() {
        QFETCH(bool, linked);
        QFETCH(TRepoint, repoint);
        QFETCH(bool, comingBack);
        const TScratch scratch;
        QVERIFY(QDir().mkpath(scratch.Path("current")));
        const QString path = QDir::toNativeSeparators(scratch.Path("current/latest.bin"));
        if (linked)
            fs::create_symlink(FsPath(scratch.Write("A.bin", "the first file")), FsPath(path));
        else
            scratch.Write("current/latest.bin", "the first file");
        scratch.Write("B.bin", "the file the path names now");
        const TReference first = ReferenceChecksums("the first file");
        const TReference second = ReferenceChecksums("the file the path names now");

        // The first calculation reads the first file whole, then takes its time to report.
        std::atomic<int> calculations = 0;
        std::atomic<bool> read = false, release = false;
        TChecksumJob::ReplaceComputeForTests([&](const std::string& file, const TChecksumOptions& options) {
            if (calculations++ > 0) return ComputeChecksums(file, options);
            const TChecksums sums = ComputeChecksums(file);
            read = true;
            while (!release)
                if (options.cancel->load()) throw ECancelled();
                else std::this_thread::sleep_for(1ms);
            return sums;
        });
        TMainForm form({"tessmoor", path});
        form.edit_MD5Comparison->setText(first.md5);
        QSignalSpy shown(form.edit_MD5Checksum, &QLineEdit::textChanged);
        QVERIFY(ShowAndWait(form) && Activate(form));
        TRY_VERIFY(read);
        if (comingBack)
            QVERIFY(SwitchAwayAndBack(form, [&] { repoint(scratch); }));
        else
            repoint(scratch);
        release = true;

        TRY_COMPARE(form.edit_MD5Checksum->text(), second.md5);
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_red));
        for (const QList<QVariant>& change : shown) QVERIFY(change.first().toString() != first.md5);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    // The download's last write lands while it is read, or the finished download is renamed over
    // it: that is said once, and once the file holds still its checksums come at the next return
    // to the window, although nothing changed meanwhile.
    void aFileChangedWhileItWasReadFillsAtTheNextReturn_data() {
        QTest::addColumn<bool>("renamedOver");
        QTest::addColumn<QString>("reason");
        QTest::newRow("written once more in place") << false << "The file changed while it was read";
        QTest::newRow("a finished file renamed over it") << true << "The file was replaced while it was read";
    }
    void aFileChangedWhileItWasReadFillsAtTheNextReturn() {
        QFETCH(bool, renamedOver);
        QFETCH(QString, reason);
        const TScratch scratch;
        const QString path = QDir::toNativeSeparators(scratch.Write("download.iso", "the download, but for"));
        const QString finished = scratch.Write("download.part", "the download, whole");
        std::atomic<int> calculations = 0;
        TChecksumJob::ReplaceComputeForTests([&](const std::string& file, const TChecksumOptions& options) {
            if (calculations++ > 0) return ComputeChecksums(file, options);
            if (!renamedOver) return FailAsStillWritten(file);
            fs::rename(FsPath(finished), FsPath(path));
            // What the one-pass routine says of the file it read, whose status changed as it lost
            // its name.
            throw EInOutError(TFileAction::Read, file, "The file changed while it was read", 0);
        });
        TMainForm form({"tessmoor"});
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        QVERIFY(ShowAndWait(form) && Activate(form));
        QVERIFY(DropOn(form, form.edit_File, {path}));
        TRY_COMPARE(ended.count(), 1);
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList{"Unable to read file\n\"" + path + "\": " + reason});
        QVERIFY(AllChecksumFieldsEmpty(form));

        QVERIFY(SwitchAwayAndBack(form, [] {}));
        QFile now(path);
        QVERIFY(now.open(QIODevice::ReadOnly));
        const TReference expected = ReferenceChecksums(now.readAll());
        TRY_COMPARE(form.edit_MD5Checksum->text(), expected.md5);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    // A download still being written fails at every look: it is said once for the file, the
    // fields stay empty meanwhile, and its checksums come once it holds still. A new file under the
    // same name is said again.
    void aDownloadStillBeingWrittenIsSaidOncePerFile() {
        const QString path = scratch_.Write("downloading.iso", "the first part");
        std::atomic<bool> written = true;
        TChecksumJob::ReplaceComputeForTests([&](const std::string& file, const TChecksumOptions& options) {
            return written ? FailAsStillWritten(file) : ComputeChecksums(file, options);
        });
        TMainForm form({"tessmoor", path});
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        QVERIFY(ShowAndWait(form) && Activate(form));
        TRY_COMPARE(ended.count(), 1);
        const QStringList said = TDialogs::TakeShownTexts();
        QCOMPARE(said.size(), 1);

        // The file changes while the user is elsewhere and no calculation runs (a system may
        // activate the window more than once on a return: each activation looks again).
        const auto quiet = [&form] { return !form.IsCalculating(); };
        for (int look = 0; look < 3; ++look) {
            const qsizetype before = ended.count();
            QVERIFY(SwitchAwayAndBack(form, [&] {
                QVERIFY(test::WaitFor(quiet));
                Overwrite(scratch_, "downloading.iso", "more of it");
            }));
            TRY_VERIFY(ended.count() > before && quiet());
            QVERIFY(AllChecksumFieldsEmpty(form));
        }
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList());

        QVERIFY(SwitchAwayAndBack(form, [&] {
            QVERIFY(test::WaitFor(quiet));
            const QString download = scratch_.Write("another.part", "another download");
            QFile::remove(path);
            QFile::rename(download, path);
        }));
        QCOMPARE(ShownOnceDue(), said);

        written = false;
        QVERIFY(SwitchAwayAndBack(form, [&] {
            QVERIFY(test::WaitFor(quiet));
            Overwrite(scratch_, "downloading.iso", "Finished");
        }));
        TRY_VERIFY(!form.edit_MD5Checksum->text().isEmpty());
        QFile done(path);
        QVERIFY(done.open(QIODevice::ReadOnly));
        QCOMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums(done.readAll()).md5);
    }
};

TESSMOOR_REGISTER_TEST(TChangedFileTest);

}  // namespace tessmoor::tests

#include "ChangedFileTest.moc"
