// The window under a storm: a new path every few milliseconds while large files hash, closing in
// the middle of a calculation, the About window opened and closed again and again. No crash, no
// hang, and at every moment either no checksums or those of the path in the field.
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "Window.h"
#include "about/Help.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"

namespace tessmoor::tests {

namespace {

constexpr qint64 kLargeSize = 48 * 1024 * 1024;  // long enough to be cancelled many times over
constexpr int kStormMs = 4000;

}  // namespace

class TStressTest : public QObject {
    Q_OBJECT

    TScratch scratch_;
    TReferences references_;
    QStringList files_;   // large and small, all named "file<digit>" so that a keystroke swaps them
    QStringList others_;  // paths that name no file to hash

private slots:
    void initTestCase() {
        for (int i = 1; i <= 3; ++i) {
            const QByteArray head = "large file " + QByteArray::number(i);
            const QString path = WriteSparseFile(scratch_, QStringLiteral("file%1").arg(i), head, kLargeSize);
            references_[path] = ReferenceChecksums(SparseContent(head, kLargeSize));
            files_ << path;
        }
        for (int i = 4; i <= 6; ++i) {
            const QByteArray content = PatternContent(i * 100000);  // around the size where threads begin
            const QString path = scratch_.Write(QStringLiteral("file%1").arg(i), content);
            references_[path] = ReferenceChecksums(content);
            files_ << path;
        }
        others_ << scratch_.Path("file7") << QDir::cleanPath(scratch_.Path("")) << QString() << "/dev/zero";
    }

    void cleanup() { TDialogs::TakeShownTexts(); }

    void aStormOfPathsEndsWithTheChecksumsOfTheLastPath() {
        QRandomGenerator random(20240607);  // the same storm in every run
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        const QStringList everything = files_ + others_;
        int steps = 0;
        QElapsedTimer clock;
        clock.start();
        // A storm lasts a few seconds and has some hundred steps, however slow the machine.
        while (clock.elapsed() < kStormMs || steps <= 200) {
            const QString path = everything[random.bounded(everything.size())];
            switch (random.bounded(3)) {
                case 0:  // pasted
                    form.SetPathText(path);
                    break;
                case 1:  // dropped (a drop of an empty path is no drop)
                    if (!path.isEmpty()) QVERIFY(DropOn(form, form.edit_File, {path}));
                    break;
                case 2:  // typed: the last digit replaced, one keystroke at a time
                    if (!form.edit_File->text().startsWith(scratch_.Path("file"))) form.SetPathText(files_[0]);
                    form.edit_File->setFocus();
                    form.edit_File->end(false);
                    QTest::keyClick(form.edit_File, Qt::Key_Backspace);
                    QTest::keyClick(form.edit_File, char('1' + random.bounded(7)));
                    break;
            }
            QCOMPARE(StaleChecksums(form, references_), QString());
            QTest::qWait(random.bounded(1, 8));
            QCOMPARE(StaleChecksums(form, references_), QString());
            ++steps;
        }

        // The last path is a large file: its checksums arrive, and nothing after them.
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        form.SetPathText(files_[1]);
        TRY_COMPARE(ended.count(), 1);
        QCOMPARE(form.edit_SHA256Checksum->text(), references_[files_[1]].sha256);
        QCOMPARE(StaleChecksums(form, references_), QString());
        QTest::qWait(300);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(StaleChecksums(form, references_), QString());
        // A dropped entry that cannot be hashed may have been reported before the next step; a
        // file never.
        for (const QString& shown : TDialogs::TakeShownTexts()) {
            const bool aboutAnother = std::any_of(others_.cbegin(), others_.cend(), [&shown](const QString& other) {
                return !other.isEmpty() && shown.contains('"' + QDir::toNativeSeparators(other) + "\": ");
            });
            QVERIFY2(aboutAnother, qPrintable(shown));
        }
    }

    // Real calculations, cancelled at different points by closing; the window's destruction
    // waits for its workers and must not hang. A fast machine may end the later ones before the
    // close: then nothing more may come after it.
    void closingInTheMiddleOfACalculation() {
        int closedWhileCalculating = 0;
        for (const int afterMs : {0, 1, 5, 20, 60, 150}) {
            TMainForm form({"tessmoor", files_[afterMs % 3]});
            QSignalSpy closed(&form, &TMainForm::Closed);
            QSignalSpy ended(&form, &TMainForm::CalculationEnded);
            QVERIFY(ShowAndWait(form));
            QVERIFY(form.IsCalculating());
            QTest::qWait(afterMs);
            const qsizetype endedBeforeClose = ended.count();
            if (form.IsCalculating()) ++closedWhileCalculating;
            form.bbtn_Close->click();
            QCOMPARE(closed.count(), 1);
            QVERIFY(!form.IsCalculating());
            QTest::qWait(20);
            QCOMPARE(ended.count(), endedBeforeClose);  // nothing is reported after the close
        }
        QVERIFY(closedWhileCalculating > 0);
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList());
    }

    void aboutWindowOpenedAndClosedAgainAndAgain() {
        TMainForm form({"tessmoor", files_[0]});
        auto* about = new TAboutForm(&form);
        connect(&form, &TMainForm::AboutRequested, about, &TAboutForm::ShowInFront);
        QVERIFY(ShowAndWait(form));
        const int windows = QApplication::topLevelWidgets().size();
        for (int i = 0; i < 150; ++i) {
            form.bbtn_About->click();
            QVERIFY(about->isVisible());
            if (i % 2 == 0) form.bbtn_About->click();  // again while open: only brought to the front
            if (i % 10 == 0) QTest::qWait(1);
            about->bbtn_Close->click();
            QVERIFY(!about->isVisible());
        }
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        TRY_COMPARE(form.edit_SHA256Checksum->text(), references_[files_[0]].sha256);
    }
};

TESSMOOR_REGISTER_TEST(TStressTest);

}  // namespace tessmoor::tests

#include "StressTest.moc"
