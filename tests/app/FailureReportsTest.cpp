// Which failures the window reports, and when. A path that the system gave (command line, file
// dialog, drop) and that cannot be hashed is reported at once with its reason. A typed path that
// names nothing is quiet; one that fails is reported only once typing has paused or the path
// field is left with the pointer, since the box would take the keys that follow; a report waits
// for the user to be back in the window, and for the file dialog to close. Where a test needs the
// typing to go on without a pause, however slow the machine, it makes the pause longer than the
// test.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <memory>
#ifndef Q_OS_WIN
#include <sys/stat.h>  // mkfifo, chmod
#endif

#include "Fixtures.h"
#include "HostileEntries.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"
#include "app/ReportTiming.h"
#include "platform/File.h"

namespace tessmoor::tests {

namespace {

// The ways a path reaches the window other than typing.
enum class TSource { CommandLine, Dialog, Drop };

const char* Named(TSource source) {
    switch (source) {
        case TSource::CommandLine: return "command line";
        case TSource::Dialog: return "file dialog";
        case TSource::Drop: return "drop";
    }
    return "";
}

// The window, shown, with `path` given from `source`.
std::unique_ptr<TMainForm> GivenFrom(TSource source, const QString& path) {
    auto form = std::make_unique<TMainForm>(source == TSource::CommandLine ? QStringList{"tessmoor", path}
                                                                            : QStringList{"tessmoor"});
    if (!ShowAndWait(*form) || !Activate(*form)) return nullptr;
    if (source == TSource::Dialog) {
        TDialogs::AnswerNextFileDialog(path);
        form->bbtn_FileOpen->click();
    } else if (source == TSource::Drop && !DropOn(*form, form->edit_File, {path})) {
        return nullptr;
    }
    return form;
}

// The system's own words for a path that names nothing, which differ between systems (and Wine).
QString NoFileReason(const QString& path) {
    try {
        TInputFile opened(path.toStdString());
    } catch (const EInOutError& error) {
        return QString::fromStdString(error.Reason());
    }
    return QStringLiteral("(opened)");
}

bool AllChecksumFieldsEmpty(const TMainForm& form) {
    return form.edit_MD5Checksum->text().isEmpty() && form.edit_SHA1Checksum->text().isEmpty() &&
           form.edit_SHA256Checksum->text().isEmpty();
}

// A pause that never ends while a test runs.
constexpr int kNoPauseMs = 24 * 60 * 60 * 1000;


// Calculations of `name` fail as a file that the user may not read; others are real.
void RefuseToOpen(const QString& name) {
    TChecksumJob::ReplaceComputeForTests([name = name.toStdString()](const std::string& file,
                                                                      const TChecksumOptions& options) {
        if (file == name) throw EInOutError(TFileAction::Open, file, "Permission denied", 13);
        return ComputeChecksums(file, options);
    });
}

}  // namespace

// The time since a window last became active, by whatever activated it: a report that waited for
// the user's return counts its pause from there.
class TActivationClock : public QObject {
public:
    explicit TActivationClock(QWidget& window) { window.installEventFilter(this); }
    qint64 Elapsed() const { return sinceActivation_.elapsed(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) sinceActivation_.start();
        return false;
    }

private:
    QElapsedTimer sinceActivation_;
};

class TFailureReportsTest : public QObject {
    Q_OBJECT

    TScratch scratch_;

    // The window with the path field focused, in an active window, as for typing.
    bool ReadyToType(TMainForm& form) {
        if (!ShowAndWait(form) || !Activate(form)) return false;
        form.edit_File->setFocus();
        return form.edit_File->hasFocus();
    }

    // Types the path of a file that cannot be opened into the ready window and waits until its
    // failure has arrived; the clock runs from the last key. The path, or nothing.
    QString TypeARefusedPath(TMainForm& form, QElapsedTimer& sinceTheLastKey) {
        const QString secret = QDir::toNativeSeparators(scratch_.Write("secret", "secret"));
        RefuseToOpen(secret);
        if (!ReadyToType(form)) return {};
        QTest::keyClicks(form.edit_File, secret);
        sinceTheLastKey.start();
        if (!test::WaitFor([&form] { return !form.IsCalculating(); })) return {};
        return secret;
    }

private slots:
    void cleanup() {
        TChecksumJob::ReplaceComputeForTests({});
        TReportTiming::SetTypingPauseForTests(kTypingPauseMs);
        TDialogs::TakeShownTexts();
    }
    void cleanupTestCase() { QFile::setPermissions(scratch_.Path("closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    void pathsFromTheSystemThatCannotBeHashedAreReported_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("fromTheDialog");  // the dialog opens a folder rather than giving it
        QTest::addColumn<bool>("lookupRefused");
        const QString missing = QDir::toNativeSeparators(scratch_.Path("missing.iso"));
        const QString folder = QDir::toNativeSeparators(QDir::cleanPath(scratch_.Path("")));
        QTest::newRow("missing file") << missing << NoFileReason(missing) << true << false;
#ifdef Q_OS_WIN
        QTest::newRow("folder") << folder << "Is a folder" << false << false;
        const QString device = QDir::toNativeSeparators(scratch_.Path("nul"));
        QTest::newRow("device name") << device << "The system reserves this name for a device" << true << false;
        QTest::newRow("device name, other case") << QDir::toNativeSeparators(scratch_.Path("Con"))
                                                 << "The system reserves this name for a device" << true << false;
#else
        QTest::newRow("folder") << folder << "Is a directory" << false << false;
        const QString brokenLink = scratch_.Path("broken.link");
        std::filesystem::create_symlink(scratch_.Path("nothing").toStdString(), brokenLink.toStdString());
        QTest::newRow("broken symbolic link") << brokenLink << "Broken symbolic link" << true << false;
        const QString fifo = scratch_.Path("fifo");
        QVERIFY(::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
        QTest::newRow("FIFO") << fifo << "Not a regular file" << true << false;
        QTest::newRow("character device") << "/dev/zero" << "Not a regular file" << true << false;
        // Inside a folder whose entries the user may not look up: the lookup is refused.
        QVERIFY(QDir().mkpath(scratch_.Path("closed")));
        const QString behind = scratch_.Write("closed/behind.iso", "behind");
        QVERIFY(::chmod(scratch_.Path("closed").toLocal8Bit().constData(), 0) == 0);
        QTest::newRow("lookup refused") << behind << "Permission denied" << true << true;
#endif
    }
    void pathsFromTheSystemThatCannotBeHashedAreReported() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFETCH(bool, fromTheDialog);
        QFETCH(bool, lookupRefused);
#ifndef Q_OS_WIN
        if (lookupRefused) {
            {
                const test::TDeniedReading probe;
                if (!probe.InForce()) QSKIP("this process cannot give up its right to look up every entry");
            }
            // The worker thread alone loses the right, as a user without it would open the file.
            TChecksumJob::ReplaceComputeForTests([](const std::string& file, const TChecksumOptions& options) {
                const test::TDeniedReading denial;
                return ComputeChecksums(file, options);
            });
        }
#else
        Q_UNUSED(lookupRefused);
#endif
        for (const TSource source : {TSource::CommandLine, TSource::Dialog, TSource::Drop}) {
            if (source == TSource::Dialog && !fromTheDialog) continue;
            const std::unique_ptr<TMainForm> form = GivenFrom(source, path);
            QVERIFY2(form, Named(source));
            QCOMPARE(form->edit_File->text(), path);
            QCOMPARE(ShownOnceDue(), QStringList{"Unable to open file\n\"" + path + "\": " + reason});
            QVERIFY(!form->IsCalculating());
            QVERIFY2(AllChecksumFieldsEmpty(*form), Named(source));
            QVERIFY(ShowsPictureOf(form->img_ResultMD5, form->img_button_grey));
        }
    }

    // Typing goes through names of devices ("con" of "config.ini", "nul" of "null.txt" on Windows)
    // and of folders: none of them is reported, and the typed path gets its checksums.
    void typingThroughNamesOfDevicesAndFoldersStaysQuiet() {
#ifndef Q_OS_WIN
        QVERIFY(QDir().mkpath(scratch_.Path("con")));  // a folder on the way
#endif
        const QString config = QDir::toNativeSeparators(scratch_.Write("config.ini", "[settings]"));
        const QString contract = QDir::toNativeSeparators(scratch_.Write("CONTRACT.txt", "terms"));
        for (const QString& path : {config, contract}) {
            TMainForm form({"tessmoor"});
            QVERIFY(ReadyToType(form));
            QTest::keyClicks(form.edit_File, path);
            QCOMPARE(form.edit_File->text(), path);
            TRY_VERIFY(!form.edit_MD5Checksum->text().isEmpty());
            QTest::qWait(kTypingPauseMs + 100);
            QCOMPARE(TDialogs::TakeShownTexts(), QStringList());
        }
    }

    // "…/secret" cannot be opened, "…/secret.txt" can. The failure of the path on the way is never
    // reported: the rest of the typing reaches the field, and leaving the field shows nothing.
    void aFailureOnTheWayOfTypingIsNeverShown() {
        scratch_.Write("secret.txt", "not secret");
        TReportTiming::SetTypingPauseForTests(kNoPauseMs);
        TMainForm form({"tessmoor"});
        QElapsedTimer sinceTheLastKey;
        const QString secret = TypeARefusedPath(form, sinceTheLastKey);
        QVERIFY(!secret.isEmpty());
        QTest::keyClicks(form.edit_File, ".txt");
        QCOMPARE(form.edit_File->text(), secret + ".txt");
        TRY_COMPARE(form.edit_MD5Checksum->text(), ReferenceChecksums("not secret").md5);
        QTest::mouseClick(form.edit_MD5Comparison, Qt::LeftButton);  // would show a report held
        QTest::qWait(100);
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList());
    }

    void aTypedPathsFailureIsReportedOnceTypingHasPaused() {
        TMainForm form({"tessmoor"});
        QElapsedTimer sinceTheLastKey;
        const QString secret = TypeARefusedPath(form, sinceTheLastKey);
        QVERIFY(!secret.isEmpty());
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        const QStringList shown = ShownOnceDue();
        // Never before the pause; how long after it depends on the machine.
        QVERIFY2(sinceTheLastKey.elapsed() >= kTypingPauseMs - 50, qPrintable(QString::number(sinceTheLastKey.elapsed())));
        QCOMPARE(shown, QStringList{"Unable to open file\n\"" + secret + "\": Permission denied"});
    }

    // A click into another field ends the path: the report comes without waiting for a pause.
    void leavingThePathFieldWithThePointerReportsAtOnce() {
        TReportTiming::SetTypingPauseForTests(kNoPauseMs);
        TMainForm form({"tessmoor"});
        QElapsedTimer sinceTheLastKey;
        QVERIFY(!TypeARefusedPath(form, sinceTheLastKey).isEmpty());
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        QTest::mouseClick(form.edit_MD5Comparison, Qt::LeftButton);
        QVERIFY(!form.edit_File->hasFocus());
        QCOMPARE(ShownOnceDue().size(), 1);
    }

    // Path, Tab, checksum: the keys go on in the next field, and the report waits for the pause
    // after them.
    void leavingThePathFieldWithTabKeepsTheKeysForTheNextField() {
        TReportTiming::SetTypingPauseForTests(kNoPauseMs);
        TMainForm form({"tessmoor"});
        QElapsedTimer sinceTheLastKey;
        const QString secret = TypeARefusedPath(form, sinceTheLastKey);
        QVERIFY(!secret.isEmpty());
        QTest::keyClick(form.edit_File, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next != form.edit_File && next != nullptr);
        QTest::keyClicks(next, "900150983cd24fb0");
        QCoreApplication::processEvents();
        QTest::keyClicks(next, "d6963f7d28e17f72");
        QElapsedTimer sinceTheLastDigit;
        sinceTheLastDigit.start();
        QCoreApplication::processEvents();
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList());
        QCOMPARE(QApplication::focusWidget(), next);

        TReportTiming::SetTypingPauseForTests(kTypingPauseMs);
        QCOMPARE(ShownOnceDue(), QStringList{"Unable to open file\n\"" + secret + "\": Permission denied"});
        QVERIFY2(sinceTheLastDigit.elapsed() >= kTypingPauseMs - 50, qPrintable(QString::number(sinceTheLastDigit.elapsed())));
    }

    // A report that falls due while the user is in another window waits until the user is back
    // and has paused there; meanwhile the window asks for attention.
    void aReportWaitsForTheUserToComeBack() {
        const QString secret = QDir::toNativeSeparators(scratch_.Write("secret", "secret"));
        std::atomic<bool> fail = false;
        FailOnceTold(fail, TFileAction::Open, "Permission denied", 13);
        QWidget elsewhere;
        elsewhere.setGeometry(20, 20, 200, 100);
        elsewhere.show();
        TMainForm form({"tessmoor"});
        const TActivationClock sinceTheReturn(form);
        QVERIFY(ReadyToType(form));
        QTest::keyClicks(form.edit_File, secret);
        QVERIFY(Activate(elsewhere));
        fail = true;
        TRY_VERIFY(!form.IsCalculating());
        QTest::qWait(3 * kTypingPauseMs);  // long past the pause
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList());

        QVERIFY(Activate(form));
        QCOMPARE(ShownOnceDue(), QStringList{"Unable to open file\n\"" + secret + "\": Permission denied"});
        QVERIFY2(sinceTheReturn.Elapsed() >= kTypingPauseMs - 50, qPrintable(QString::number(sinceTheReturn.Elapsed())));
    }

    // A dropped file that fails while the user types its checksum: the box waits for a pause.
    void typingInAComparisonFieldHoldsAReport() {
        TReportTiming::SetTypingPauseForTests(kNoPauseMs);
        const QString path = QDir::toNativeSeparators(scratch_.Write("dropped.iso", "dropped"));
        std::atomic<bool> fail = false;
        FailOnceTold(fail, TFileAction::Read, "Input/output error", 5);
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form) && Activate(form));
        QVERIFY(DropOn(form, form.edit_File, {path}));
        form.edit_SHA256Comparison->setFocus();
        QTest::keyClicks(form.edit_SHA256Comparison, "e3b0c442");
        fail = true;
        TRY_VERIFY(!form.IsCalculating());
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        QTest::keyClicks(form.edit_SHA256Comparison, "98fc1c14");
        QCOMPARE(form.edit_SHA256Comparison->text(), QStringLiteral("e3b0c44298fc1c14"));
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        TReportTiming::SetTypingPauseForTests(kTypingPauseMs);
        QCOMPARE(ShownOnceDue(), QStringList{"Unable to read file\n\"" + path + "\": Input/output error"});
    }
};

TESSMOOR_REGISTER_TEST(TFailureReportsTest);

}  // namespace tessmoor::tests

#include "FailureReportsTest.moc"
