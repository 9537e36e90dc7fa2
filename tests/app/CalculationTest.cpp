// The calculation: which paths are hashed, the checksums it shows, and what it never shows: the
// checksum of another path, of a superseded calculation or of a file that could not be read.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#ifndef Q_OS_WIN
#include <sys/stat.h>  // mkfifo
#endif
#include <thread>

#include "Fixtures.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"
#include "platform/File.h"

namespace tessmoor::tests {

namespace {

using namespace std::chrono_literals;

// Blocks a calculation on the worker thread until the window cancels it (or a generous
// safety limit passes, so that a broken cancel fails the test instead of hanging it).
TChecksums WaitForCancel(const TChecksumOptions& options, std::atomic<bool>& cancelSeen) {
    // The limit counts sleeps, not clock time: 20000 rounds of at least 1 ms each, so the wait is
    // 20 s or somewhat longer.
    for (auto waited = 0ms; waited < 20s; waited += 1ms) {
        if (options.cancel->load()) {
            // Set before the throw, as nothing after the throw runs. The flag is atomic because
            // the worker thread writes it while the test thread reads it.
            cancelSeen = true;
            throw ECancelled();
        }
        std::this_thread::sleep_for(1ms);
    }
    // Reached only when the limit passes without a cancel. cancelSeen is then still false, which
    // is what fails the tests that check it.
    return {};
}

bool AllChecksumFieldsEmpty(const TMainForm& form) {
    return form.edit_MD5Checksum->text().isEmpty() && form.edit_SHA1Checksum->text().isEmpty() &&
           form.edit_SHA256Checksum->text().isEmpty();
}

bool AllResultsGrey(const TMainForm& form) {
    return ShowsPictureOf(form.img_ResultMD5, form.img_button_grey) &&
           ShowsPictureOf(form.img_ResultSHA1, form.img_button_grey) &&
           ShowsPictureOf(form.img_ResultSHA256, form.img_button_grey);
}

// The system's own words for a missing file, which differ between systems (and Wine).
QString MissingFileReason(const TScratch& scratch) {
    // Provokes the failure by reading a file that was never written, then cuts the reason out of
    // the error's message. The reason follows the quoted path, so the cut is made 3 characters
    // after the start of quote, colon, space: in "a": gone that mark is at index 2 and the reason
    // begins at index 5.
    try {
        ComputeChecksums(scratch.Path("never created").toStdString());
    } catch (const EInOutError& error) {
        const QString message = QString::fromStdString(error.what());
        return message.mid(message.indexOf(QStringLiteral("\": ")) + 3);
    }
    return QStringLiteral("(opened a missing file)");
}

}  // namespace

// Each test builds its own window on real files, with the command line given as a list. The tests
// share the files made in initTestCase and the replaceable compute function, which cleanup resets
// after every test and data row.
class TCalculationTest : public QObject {
    Q_OBJECT

    TScratch scratch_;
    // Path and content of one file, written once in initTestCase. Tests that change or remove a
    // file write one of their own, so that this one stays valid for the others.
    QString file_;
    QByteArray content_;

private slots:
    void initTestCase() {
        // 3145728 + 517 = 3146245 bytes. Qt Test runs this before the data functions, so their
        // rows can already use content_ and file_.
        content_ = PatternContent(3 * 1024 * 1024 + 517);  // several reading chunks and a tail
        file_ = scratch_.Write("pattern.bin", content_);
    }

    void cleanup() {
        // The replacements are lambdas that refer to local variables of a test, so none may stay
        // installed once that test has returned.
        TChecksumJob::ReplaceComputeForTests({});
        // Texts left over from a failed test would otherwise be counted as messages of the next
        // one.
        TDialogs::TakeShownTexts();
    }

    void knownChecksums_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("abc") << QByteArray("abc");
        QTest::newRow("several chunks") << content_;
    }

    void knownChecksums() {
        QFETCH(QByteArray, content);
        const QString path = scratch_.Write("known.bin", content);
        const TReference expected = ReferenceChecksums(content);
        TMainForm form({"tessmoor", path});
        // Connected before the window is shown, because a small file can be finished while
        // ShowAndWait is still waiting.
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        QVERIFY(ShowAndWait(form));
        TRY_COMPARE(ended.count(), 1);
        QCOMPARE(form.edit_MD5Checksum->text(), expected.md5);
        QCOMPARE(form.edit_SHA1Checksum->text(), expected.sha1);
        QCOMPARE(form.edit_SHA256Checksum->text(), expected.sha256);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    void emptyInputDigestsAreTheStandardOnes() {
        const QString path = scratch_.Write("empty", {});
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowAndWait(form));
        // The digests are written out here instead of taken from ReferenceChecksums, so this test
        // does not depend on that helper being right.
        TRY_COMPARE(form.edit_MD5Checksum->text(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(form.edit_SHA1Checksum->text(), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
        QCOMPARE(form.edit_SHA256Checksum->text(),
                 QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void pathsThatNameNoFile_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << scratch_.Path("missing.bin");
        QTest::newRow("folder") << QDir::cleanPath(scratch_.Path(""));
        // The file exists, but the quotes count as part of the name, so the path as given names
        // nothing.
        QTest::newRow("in double quotes") << '"' + file_ + '"';
        QTest::newRow("blank") << " ";
#ifdef Q_OS_WIN
        QTest::newRow("device") << "NUL";
#else
        const QString fifo = scratch_.Path("fifo");
        // The row is added only where the file system can create a FIFO. Opening one for reading
        // normally blocks until a writer appears, so a calculation that tried would hang.
        if (::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0)
            QTest::newRow("FIFO, never read") << fifo;
        // This device delivers bytes without end, so a calculation of it would never finish.
        QTest::newRow("character device") << "/dev/zero";
#endif
    }

    void pathsThatNameNoFile() {
        QFETCH(QString, path);
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowAndWait(form));
        TRY_VERIFY(!form.edit_MD5Checksum->text().isEmpty());
        // A matching comparison first turns the MD5 result away from grey. Without it the checks
        // below would also pass on a window that had not reacted at all.
        form.edit_MD5Comparison->setText(form.edit_MD5Checksum->text());

        form.SetPathText(path);
        // Checked without waiting: fields, state and images must be right by the time SetPathText
        // returns.
        QVERIFY(AllChecksumFieldsEmpty(form));
        QVERIFY(!form.IsCalculating());
        QVERIFY(AllResultsGrey(form));
        QCOMPARE(form.img_ResultMD5->toolTip(), hint_MD5None);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());  // no message for these
    }

    void relativePathFromTheCurrentFolder() {
        const QString previous = QDir::currentPath();
        // Set before the window is made, since the bare name "pattern.bin" only leads to the file
        // from this folder. The current folder belongs to the whole process, so it is put back at
        // the end.
        QVERIFY(QDir::setCurrent(scratch_.Path("")));
        TMainForm form({"tessmoor", "pattern.bin"});
        QVERIFY(ShowAndWait(form));
        TRY_COMPARE(form.edit_SHA1Checksum->text(), ReferenceChecksums(content_).sha1);
        QDir::setCurrent(previous);
    }

    void fieldsAreEmptiedAtOnceForANewFile() {
        const QString other = scratch_.Write("other.txt", "other");
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowAndWait(form));
        TRY_VERIFY(!form.edit_SHA256Checksum->text().isEmpty());
        form.SetPathText(other);
        QVERIFY(AllChecksumFieldsEmpty(form));  // never the previous file's checksum
        TRY_COMPARE(form.edit_SHA256Checksum->text(), ReferenceChecksums("other").sha256);
    }

    void newPathCancelsTheRunningCalculation() {
        std::atomic<bool> cancelSeen = false;
        // Only the first file is held up; the other path goes through the real computation.
        TChecksumJob::ReplaceComputeForTests([&](const std::string& path, const TChecksumOptions& options) {
            // Given on the command line, the file is opened by its literal name.
            if (path == LiteralPath(file_.toStdString())) return WaitForCancel(options, cancelSeen);
            return ComputeChecksums(path, options);
        });
        const QString other = scratch_.Write("other.txt", "other");
        TMainForm form({"tessmoor", file_});
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        QVERIFY(ShowAndWait(form));
        QVERIFY(form.IsCalculating());

        form.SetPathText(other);
        // One end, not two: the cancelled calculation does not report CalculationEnded. Its worker
        // may notice the cancel a little later than that, so the flag is waited for as well.
        TRY_COMPARE(ended.count(), 1);
        TRY_VERIFY(cancelSeen);
        QCOMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("other").md5);
    }

    void lateResultOfASupersededCalculationIsDropped() {
        // The first calculation ignores the cancel and delivers after the second has shown.
        std::atomic<bool> release = false;
        std::atomic<bool> lateResultSent = false;
        TChecksumJob::ReplaceComputeForTests([&](const std::string& path, const TChecksumOptions& options) {
            if (path != LiteralPath(file_.toStdString())) return ComputeChecksums(path, options);
            while (!release) std::this_thread::sleep_for(1ms);
            // Called without the options, so the cancel flag never reaches the computation and a
            // complete result comes back in spite of the cancel.
            const TChecksums sums = ComputeChecksums(path);
            lateResultSent = true;
            return sums;
        });
        const QString other = scratch_.Write("other.txt", "other");
        TMainForm form({"tessmoor", file_});
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        QVERIFY(ShowAndWait(form));
        form.SetPathText(other);
        // The second calculation ends while the first is still held in its loop, so it cannot be
        // waiting for the superseded one.
        TRY_COMPARE(ended.count(), 1);

        // Also needed for the window's end: its destructor waits for the worker, which would
        // otherwise stay in the loop.
        release = true;
        TRY_VERIFY(lateResultSent);
        QTest::qWait(200);  // time for the late result to arrive; it must change nothing
        QCOMPARE(ended.count(), 1);
        QCOMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("other").md5);
    }

    void failures_data() {
        QTest::addColumn<bool>("vanish");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("reason");
        // The file still exists when the path is set and is removed only inside the replaced
        // compute function, so the real open fails on the worker.
        QTest::newRow("removed after the existence test") << true << "Unable to open file"
                                                          << MissingFileReason(scratch_);
        QTest::newRow("read failing part-way") << false << "Unable to read file" << "Input/output error";
    }

    void failures() {
        QFETCH(bool, vanish);
        QFETCH(QString, firstLine);
        QFETCH(QString, reason);
        const QString path = scratch_.Write("doomed.bin", content_);
        TChecksumJob::ReplaceComputeForTests([&](const std::string& file, const TChecksumOptions& options) {
            // Compared without LiteralPath, unlike the tests above: this path arrives through
            // SetPathText, not on the command line. The first file takes the real computation
            // here.
            if (file != path.toStdString()) return ComputeChecksums(file, options);
            if (!vanish) throw EInOutError(TFileAction::Read, file, reason.toStdString(), 5);
            QFile::remove(QString::fromStdString(file));
            return ComputeChecksums(file, options);
        });
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowAndWait(form) && Activate(form));
        TRY_VERIFY(!form.edit_MD5Checksum->text().isEmpty());
        form.edit_MD5Comparison->setText(form.edit_MD5Checksum->text());  // green until the path changes
        // Created after the first file is done, so that it counts only the failing calculation. A
        // failure reports CalculationEnded too.
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);

        form.SetPathText(path);
        TRY_COMPARE(ended.count(), 1);
        // Exactly one message is expected, for example "Unable to read file", a line break, then
        // the quoted path, a colon and "Input/output error".
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList{firstLine + "\n\"" + path + "\": " + reason});
        QVERIFY(AllChecksumFieldsEmpty(form));
        QVERIFY(AllResultsGrey(form));
    }

    void progressBarWhileACalculationRuns() {
        std::atomic<bool> cancelSeen = false;
        TChecksumJob::ReplaceComputeForTests(
            [&](const std::string&, const TChecksumOptions& options) { return WaitForCancel(options, cancelSeen); });
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowAndWait(form));
        // The calculation is blocked at this point, so the bar is hidden because it appears with a
        // delay, not because the work is done.
        QVERIFY(!form.pbar_Calculation->isVisible());  // not for quick files
        TRY_VERIFY(form.pbar_Calculation->isVisible());
        form.SetPathText(QString());
        QVERIFY(!form.pbar_Calculation->isVisible());
        TRY_VERIFY(cancelSeen);
    }

    void closingCancelsTheCalculation() {
        std::atomic<bool> cancelSeen = false;
        TChecksumJob::ReplaceComputeForTests(
            [&](const std::string&, const TChecksumOptions& options) { return WaitForCancel(options, cancelSeen); });
        {
            TMainForm form({"tessmoor", file_});
            QSignalSpy closed(&form, &TMainForm::Closed);
            QVERIFY(ShowAndWait(form));
            QVERIFY(form.IsCalculating());
            form.bbtn_Close->click();
            QCOMPARE(closed.count(), 1);
            QVERIFY(!form.IsCalculating());
        }  // the window waits for its worker here
        QVERIFY(cancelSeen);
    }

    void hiddenCalculateButtonRecalculates() {
        const QString path = scratch_.Write("changing.txt", "before");
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowAndWait(form));
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("before").md5);
        scratch_.Write("changing.txt", "after");
        // The path stays the same and only the content differs, so new checksums can come only
        // from reading the file again.
        form.bbtn_Calculate->click();
        QVERIFY(AllChecksumFieldsEmpty(form));
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("after").md5);
    }
};

TESSMOOR_REGISTER_TEST(TCalculationTest);

}  // namespace tessmoor::tests

#include "CalculationTest.moc"
