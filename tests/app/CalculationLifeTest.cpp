// The life of a calculation without a window: the job is the test's, the files are real. The path
// comes to name another file while its file is read (a link pointed elsewhere, a folder on the way
// swapped, a new download renamed over it) or the file changes while it is read; the fields only
// ever get the checksums of the file the path names, and fill once the file holds still.
#include <QDir>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <functional>

#include "Fixtures.h"
#include "app/Calculation.h"
#include "app/WindowTexts.h"
#include "platform/File.h"

namespace tessmoor::tests {

namespace {

namespace fs = std::filesystem;

fs::path FsPath(const QString& path) { return fs::path(path.toStdWString()); }

// What the calculation asked of the window, in order: "start", "cancel", "clear",
// "show <md5>", "fail <report>" or "fail quietly".
struct TWindowLog {
    QStringList steps;

    TCalculation::TWindowSide Side() {
        return {
            .startJob = [this](const TGivenPath&) { steps << "start"; },
            .cancelJob = [this] { steps << "cancel"; },
            .clear = [this] { steps << "clear"; },
            .show = [this](const TChecksumTexts& texts) { steps << "show " + texts.md5; },
            .fail = [this](const std::optional<QString>& report) { steps << (report ? "fail " + *report : "fail quietly"); },
        };
    }
    QStringList Take() { return std::exchange(steps, {}); }
};

// What a calculation of `content` shows.
TChecksumTexts TextsOf(const QByteArray& content) {
    const TReference reference = ReferenceChecksums(content);
    return {reference.md5, reference.sha1, reference.sha256};
}

TCalculationFailure ChangedWhileRead(const QString& path) {
    TCalculationFailure failure;
    failure.action = TFileAction::Read;
    failure.reason = "The file changed while it was read";
    failure.message = "Unable to read file \"" + path + "\": The file changed while it was read";
    return failure;
}

// The ways in which the path comes to name something else, made on a folder that holds the
// path "current/latest.bin" naming a file with "A" and a file "B.bin" with "B".
// Afterwards the path names a file or, when the change is a removal, none.
using TChange = std::function<void(const QString& folder)>;

void AddChangeRows() {
    QTest::addColumn<TChange>("change");
    QTest::addColumn<bool>("namesAFile");
    const auto row = [](const char* name, TChange change, bool namesAFile) {
        QTest::newRow(name) << std::move(change) << namesAFile;
    };
    row("another file renamed over it", [](const QString& folder) {
        fs::rename(FsPath(folder + "/B.bin"), FsPath(folder + "/current/latest.bin"));
    }, true);
    row("its folder swapped for another", [](const QString& folder) {
        QDir().mkpath(folder + "/next");
        fs::rename(FsPath(folder + "/B.bin"), FsPath(folder + "/next/latest.bin"));
        fs::rename(FsPath(folder + "/current"), FsPath(folder + "/current.old"));
        fs::rename(FsPath(folder + "/next"), FsPath(folder + "/current"));
    }, true);
#ifndef Q_OS_WIN
    row("a symbolic link pointed elsewhere", [](const QString& folder) {
        fs::create_symlink(FsPath(folder + "/B.bin"), FsPath(folder + "/current/new"));
        fs::rename(FsPath(folder + "/current/new"), FsPath(folder + "/current/latest.bin"));
    }, true);
#endif
    row("removed", [](const QString& folder) { fs::remove(FsPath(folder + "/current/latest.bin")); }, false);
}

}  // namespace

class TCalculationLifeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TScratch> scratch_;
    QString folder_;
    QString path_;  // current/latest.bin
    TWindowLog window_;
    std::unique_ptr<TCalculation> calculation_;

    // The calculation of the path started, as a typed path would.
    void Started() {
        calculation_->Give(TGivenPath::Typed(path_));
        calculation_->Calculate();
        QCOMPARE(window_.Take(), (QStringList{"cancel", "clear", "start"}));
    }
    std::optional<TFileStamp> StampNow() const { return CurrentStamp(path_.toStdString()); }

private slots:
    void init() {
        scratch_ = std::make_unique<TScratch>();
        folder_ = QDir::cleanPath(scratch_->Path(""));
        QVERIFY(QDir().mkpath(folder_ + "/current"));
        path_ = QDir::toNativeSeparators(scratch_->Write("current/latest.bin", "A"));
        scratch_->Write("B.bin", "B");
        window_.Take();
        calculation_ = std::make_unique<TCalculation>(window_.Side());
    }
    void cleanup() {
        calculation_.reset();
        scratch_.reset();
    }

    // The checksums of the file as it was read arrive after the path came to name another file:
    // they are not shown, and the path's file is calculated afresh; a path that names nothing now
    // is left empty without a word.
    void aResultForAFileThePathNoLongerNamesIsNotShown_data() { AddChangeRows(); }
    void aResultForAFileThePathNoLongerNamesIsNotShown() {
        QFETCH(TChange, change);
        QFETCH(bool, namesAFile);
        Started();
        const std::optional<TFileStamp> read = StampNow();
        change(folder_);
        calculation_->Finished(TextsOf("A"), read);
        if (!namesAFile) {
            QCOMPARE(window_.Take(), (QStringList{"cancel", "clear"}));
            QVERIFY(!calculation_->IsRunning());
            return;
        }
        QCOMPARE(window_.Take(), (QStringList{"cancel", "clear", "start"}));
        calculation_->Finished(TextsOf("B"), StampNow());
        QCOMPARE(window_.Take(), QStringList{"show " + TextsOf("B").md5});
    }

    // A file written again after its read and before its checksums arrive: the same.
    void aResultForAFileWrittenSinceItsReadIsNotShown() {
        Started();
        const std::optional<TFileStamp> read = StampNow();
        scratch_->Write("current/latest.bin", "A, and more");
        calculation_->Finished(TextsOf("A"), read);
        QCOMPARE(window_.Take(), (QStringList{"cancel", "clear", "start"}));
    }

    // Back in the window while the file is read: another file under the path starts afresh at
    // once, and a path that names nothing empties the fields; the same file goes on being read.
    void aReturnDuringTheCalculationLooksAtThePath_data() { AddChangeRows(); }
    void aReturnDuringTheCalculationLooksAtThePath() {
        QFETCH(TChange, change);
        QFETCH(bool, namesAFile);
        Started();
        calculation_->LookAgain();
        QCOMPARE(window_.Take(), QStringList());  // nothing changed
        change(folder_);
        calculation_->LookAgain();
        const QStringList expected = namesAFile ? QStringList{"cancel", "clear", "start"} : QStringList{"cancel", "clear"};
        QCOMPARE(window_.Take(), expected);
        QCOMPARE(calculation_->IsRunning(), namesAFile);
    }

    void aReturnDuringTheCalculationOfAFileBeingWrittenLetsItsReadDecide() {
        Started();
        scratch_->Write("current/latest.bin", "A, still being written");
        calculation_->LookAgain();
        QCOMPARE(window_.Take(), QStringList());
        QVERIFY(calculation_->IsRunning());
    }

    // The last write of a download lands while the file is read: the read fails, and once the
    // file holds still the next look calculates it again, whatever the user did meanwhile.
    void aFileThatChangedWhileReadIsCalculatedAtTheNextLook() {
        Started();
        const std::optional<TFileStamp> read = StampNow();
        scratch_->Write("current/latest.bin", "A, complete");
        calculation_->Failed(ChangedWhileRead(path_), read);
        QCOMPARE(window_.Take(), QStringList{"fail " + FileErrorText(TFileAction::Read, path_, "The file changed while it was read")});

        calculation_->LookAgain();
        QCOMPARE(window_.Take(), (QStringList{"cancel", "clear", "start"}));
        calculation_->Finished(TextsOf("A, complete"), StampNow());
        QCOMPARE(window_.Take(), QStringList{"show " + TextsOf("A, complete").md5});
        calculation_->LookAgain();
        QCOMPARE(window_.Take(), QStringList());
    }

    // A finished file renamed over the one being read: that one was replaced, not changed; the
    // next look calculates the new one.
    void aFileRenamedOverTheOneBeingReadIsReportedAsReplaced() {
        Started();
        const std::optional<TFileStamp> read = StampNow();
        fs::rename(FsPath(folder_ + "/B.bin"), FsPath(path_));
        calculation_->Failed(ChangedWhileRead(path_), read);
        QCOMPARE(window_.Take(), QStringList{"fail " + FileErrorText(TFileAction::Read, path_, WindowTexts().fileReplaced)});
        QCOMPARE(WindowTexts().fileReplaced, QStringLiteral("The file was replaced while it was read"));

        calculation_->LookAgain();
        QCOMPARE(window_.Take(), (QStringList{"cancel", "clear", "start"}));
        calculation_->Finished(TextsOf("B"), StampNow());
        QCOMPARE(window_.Take(), QStringList{"show " + TextsOf("B").md5});
    }

    // A download still being written fails at every look: said once for the file, then quietly.
    void aFailureAtALookIsSaidOncePerFile() {
        Started();
        std::optional<TFileStamp> read = StampNow();
        scratch_->Write("current/latest.bin", "A, more");
        calculation_->Failed(ChangedWhileRead(path_), read);
        QCOMPARE(window_.Take().size(), 1);
        for (const char* content : {"A, more and more", "A, more and more and more"}) {
            calculation_->LookAgain();
            QCOMPARE(window_.Take(), (QStringList{"cancel", "clear", "start"}));
            read = StampNow();
            scratch_->Write("current/latest.bin", content);
            calculation_->Failed(ChangedWhileRead(path_), read);
            QCOMPARE(window_.Take(), QStringList{"fail quietly"});
        }
    }
};

TESSMOOR_REGISTER_TEST(TCalculationLifeTest);

}  // namespace tessmoor::tests

#include "CalculationLifeTest.moc"
