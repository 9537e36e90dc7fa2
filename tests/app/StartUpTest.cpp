// Start-up and shutdown: one main window, the report of unexpected failures, the About button's
// request, the first frame's announcement, and nothing written to disk.
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <stdexcept>

#include "Fixtures.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"

namespace tessmoor::tests {

namespace {

// HKEY_CURRENT_USER\Software as text on Windows, where Qt's settings are the registry.
QStringList UserSoftwareRegistry() {
#ifdef Q_OS_WIN
    const QSettings registry(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    QStringList entries = registry.childGroups();
    for (const QString& key : registry.allKeys()) entries << key + u'=' + registry.value(key).toString();
    return entries;
#else
    return {};
#endif
}

}  // namespace

class TStartUpTest : public QObject {
    Q_OBJECT

    TScratch scratch_;

private slots:
    void cleanup() {
        TDialogs::TakeShownTexts();
        TDialogs::AnswerFailureReports(true);
    }

    void oneMainWindow() {
        QVERIFY(MainForm == nullptr);
        {
            TMainForm form({"tessmoor"});
            QCOMPARE(MainForm, &form);
            QVERIFY_THROWS_EXCEPTION(std::logic_error, TMainForm());
        }
        QVERIFY(MainForm == nullptr);
    }

    void textsComeBeforeTheCommandLinePath() {
        const QString path = scratch_.Write("file.txt", "content");
        TMainForm form({"tessmoor", path});
        QString pathWhileTextsApplied = "not called";
        form.OnApplyTexts = [&] { pathWhileTextsApplied = form.edit_File->text(); };
        QVERIFY(ShowAndWait(form));
        QCOMPARE(pathWhileTextsApplied, QString());
        QCOMPARE(form.edit_File->text(), path);
    }

    void failureInAHandlerIsReportedAndTheProgramGoesOn() {
        const QString path = scratch_.Write("file.txt", "content");
        TMainForm form({"tessmoor", path});
        form.OnApplyTexts = [] { throw std::runtime_error("Unable to open file \"Tessmoor.ini\""); };
        QVERIFY(ShowAndWait(form));
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList{"Unable to open file \"Tessmoor.ini\""});
        QCOMPARE(form.edit_File->text(), QString());  // the handler ended at the failure
        QVERIFY(form.isVisible());

        // The window still works.
        form.SetPathText(path);
        TRY_VERIFY(!form.edit_MD5Checksum->text().isEmpty());
    }

    // The window is first shown before the event loop runs; choosing to quit there must still end
    // the program once the loop starts.
    void quittingAtAFailureBeforeTheEventLoopEndsIt() {
        TMainForm form({"tessmoor"});
        form.OnApplyTexts = [] { throw std::runtime_error("broken"); };
        TDialogs::AnswerFailureReports(false);
        form.show();
        TDialogs::AnswerFailureReports(true);
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList{"broken"});
        QTimer guard;  // ends a loop that nobody else ends
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        QCOMPARE(QCoreApplication::exec(), EXIT_FAILURE);
    }

    void aboutButtonAsksForTheAboutWindow() {
        TMainForm form({"tessmoor"});
        QSignalSpy about(&form, &TMainForm::AboutRequested);
        QTest::mouseClick(form.bbtn_About, Qt::LeftButton);
        QTest::mouseClick(form.bbtn_About, Qt::LeftButton);
        QCOMPARE(about.count(), 2);
    }

    // What the first frame does not show (the About window) is built once it is on the screen.
    void theFirstFrameIsAnnouncedOnceAfterItsPainting() {
        TMainForm form({"tessmoor"});
        QSignalSpy firstFrame(&form, &TMainForm::FirstFrameShown);
        form.show();
        QCOMPARE(firstFrame.count(), 0);  // not before the window is painted
        QVERIFY(test::WaitForWindowExposed(&form));
        TRY_COMPARE(firstFrame.count(), 1);
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        form.repaint();
        QTest::qWait(20);
        QCOMPARE(firstFrame.count(), 1);
    }

    void closingTheWindowAnnouncesTheEnd() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        QSignalSpy closed(&form, &TMainForm::Closed);
        form.bbtn_Close->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!form.isVisible());
    }

    // Qt's file dialog saves its history and last folder when destroyed, unless told otherwise
    // (on Windows into the registry).
    void nothingWrittenToDisk() {
        const QString chosen = scratch_.Write("chosen.txt", "chosen");
        const QStringList registryBefore = UserSoftwareRegistry();
        {
            TMainForm form({"tessmoor"});
            QVERIFY(ShowAndWait(form));
            TDialogs::AnswerNextFileDialog(chosen);
            form.bbtn_FileOpen->click();
            QCOMPARE(form.edit_File->text(), QDir::toNativeSeparators(chosen));
            TDialogs::CancelNextFileDialog();
            form.bbtn_FileOpen->click();
            TRY_VERIFY(!form.edit_MD5Checksum->text().isEmpty());
            form.close();
        }  // the dialogs are destroyed with the window

        QStringList written;
        QDirIterator entries(TemporaryHome(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) written << entries.next();
        QCOMPARE(written, QStringList());
        QCOMPARE(UserSoftwareRegistry(), registryBefore);
    }
};

TESSMOOR_REGISTER_TEST(TStartUpTest);

}  // namespace tessmoor::tests

#include "StartUpTest.moc"
