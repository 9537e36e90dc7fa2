// Hostile entries in the path field: the window shows the checksums of the file the path names,
// or empty fields, with the message the failure calls for; never the checksums of something else.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <functional>

#include "HostileEntries.h"
#include "Window.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"

namespace tessmoor::tests {

namespace {

// The one-pass routine with `change` done to the file once its first chunk is hashed.
TChecksumJob::TCompute ChangingWhileHashed(std::function<void(const QString&)> change) {
    return [change](const std::string& path, const TChecksumOptions& options) {
        TChecksumOptions changing = options;
        auto changed = std::make_shared<bool>(false);
        changing.progress = [options, change, changed, path](std::uint64_t done, std::optional<std::uint64_t> total) {
            if (options.progress) options.progress(done, total);
            if (!*changed) change(QString::fromStdString(path));
            *changed = true;
        };
        return ComputeChecksums(path, changing);
    };
}

}  // namespace

class THostileFilesTest : public QObject {
    Q_OBJECT

    TScratch scratch_;
    QByteArray content_;
    QString file_;

    // Shows the window with the checksums of file_, the MD5 one pasted (green).
    bool ShowWithAMatch(TMainForm& form) {
        // Active, as a window just started is: reports come only to the active window.
        if (!ShowAndWait(form) || !Activate(form)) return false;
        if (!test::WaitFor([&] { return !form.edit_MD5Checksum->text().isEmpty(); })) return false;
        form.edit_MD5Comparison->setText(form.edit_MD5Checksum->text());
        return ShowsPictureOf(form.img_ResultMD5, form.img_button_green);
    }

    // Sets the path, whose calculation runs `compute`; the failure must be shown with `message`
    // and no checksum.
    void ExpectFailure(const QString& path, const TChecksumJob::TCompute& compute, const QString& message) {
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowWithAMatch(form));
        TChecksumJob::ReplaceComputeForTests([compute, path = path.toStdString()](const std::string& file,
                                                                                  const TChecksumOptions& options) {
            return file == path ? compute(file, options) : ComputeChecksums(file, options);
        });
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        form.SetPathText(path);
        TRY_COMPARE(ended.count(), 1);
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList{message});
        QVERIFY(AllChecksumFieldsEmpty(form));
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_grey));
    }

private slots:
    void initTestCase() {
        content_ = PatternContent(8 * 1024 * 1024 + 99);  // several chunks, so the file can change between them
        file_ = scratch_.Write("pattern.bin", content_);
    }

    void cleanup() {
        TChecksumJob::ReplaceComputeForTests({});
        TDialogs::TakeShownTexts();
    }

    // Like a folder: nothing to hash, so empty fields and no message.
    void entriesThatAreNoFileEmptyTheFieldsWithoutAMessage_data() {
        QTest::addColumn<QString>("path");
#ifdef Q_OS_WIN
        // Beyond the 32767 characters that even the \\?\ form allows.
        QString tooLong = QDir::cleanPath(scratch_.Path("")) + '/';
        while (tooLong.size() < 33000) tooLong += QString(200, u'x') + '/';
        QTest::newRow("path beyond the system's limit") << tooLong + "pattern.bin";
#else
        namespace fs = std::filesystem;
        const QString brokenLink = scratch_.Path("broken.link");
        fs::create_symlink(scratch_.Path("missing.bin").toStdString(), brokenLink.toStdString());
        const QString folderLink = scratch_.Path("folder.link");
        fs::create_directory_symlink(scratch_.Path("").toStdString(), folderLink.toStdString());
        QTest::newRow("socket") << QString::fromStdString(test::MakeSocket(scratch_.Path("socket").toStdString()));
        QTest::newRow("broken symbolic link") << brokenLink;
        QTest::newRow("symbolic link to a folder") << folderLink;
        QTest::newRow("path beyond the system's limit")
            << QString::fromStdString(test::TooLongPathTo(file_.toStdString()));
#endif
    }

    void entriesThatAreNoFileEmptyTheFieldsWithoutAMessage() {
        QFETCH(QString, path);
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowWithAMatch(form));
        form.SetPathText(path);
        QVERIFY(AllChecksumFieldsEmpty(form));
        QVERIFY(!form.IsCalculating());
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, form.img_button_grey));
        QTest::qWait(50);
        QVERIFY(AllChecksumFieldsEmpty(form));
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

    void unusualPathsShowTheChecksumsOfTheirFile_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("non-ASCII") << scratch_.Write("Prüfsumme ✓ 日本語.iso", content_);
#ifdef Q_OS_WIN
        // Windows drops blanks at the end of a name, and a name holds no double quotes.
        QTest::newRow("blanks") << scratch_.Write("  blanks  inside", content_);
        // Deeper than the 260 characters of MAX_PATH, in folders Explorer could make.
        QString deep = QDir::cleanPath(scratch_.Path(""));
        while (deep.size() < 400) deep += "/a folder with a rather long name, " + QString::number(deep.size());
        QVERIFY(QDir().mkpath(deep));
        const QString longPath = deep + "/pattern.bin";
        QFile longFile(longPath);
        QVERIFY(longFile.open(QIODevice::WriteOnly) && longFile.write(content_) == content_.size());
        QTest::newRow("longer than 260 characters") << longPath;
        QTest::newRow("longer than 260 characters, with backslashes") << QDir::toNativeSeparators(longPath);
#else
        const QString link = scratch_.Path("link to pattern");
        std::filesystem::create_symlink(file_.toStdString(), link.toStdString());
        QTest::newRow("symbolic link") << link;
        QTest::newRow("blanks") << scratch_.Write("  blanks  inside and around  ", content_);
        QTest::newRow("double quotes") << scratch_.Write("say \"hello\".bin", content_);
        QTest::newRow("in double quotes, a file of that name") << scratch_.Write("\"quoted\"", content_);
        QString longest = QDir::cleanPath(scratch_.Path("")) + '/';
        while (longest.toUtf8().size() + 13 < 4096) longest += "./";
        QTest::newRow("the longest path the system takes") << longest + "pattern.bin";
#endif
    }

    void unusualPathsShowTheChecksumsOfTheirFile() {
        QFETCH(QString, path);
        const TReference expected = ReferenceChecksums(content_);
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        QVERIFY(DropOn(form, form.edit_File, {path}));
        TRY_COMPARE(form.edit_SHA256Checksum->text(), expected.sha256);
        QCOMPARE(form.edit_MD5Checksum->text(), expected.md5);

        form.SetPathText(QString());  // and typed or pasted
        form.SetPathText(path);
        TRY_COMPARE(form.edit_SHA1Checksum->text(), expected.sha1);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }

#ifdef Q_OS_WIN
    // A download still being written: its writer lets others read, but Tessmoor refuses to share
    // the file with a writer.
    void aFileBeingWrittenIsReported() {
        const QString path = scratch_.Write("downloading.bin", content_);
        QFile writer(path);
        QVERIFY(writer.open(QIODevice::Append));
        TMainForm form({"tessmoor", file_});
        QVERIFY(ShowWithAMatch(form));
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        form.SetPathText(path);
        TRY_COMPARE(ended.count(), 1);
        const QStringList shown = TDialogs::TakeShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("Unable to open file\n\"" + path + "\": "), qPrintable(shown.first()));
        QVERIFY(AllChecksumFieldsEmpty(form));
    }

    // While Tessmoor reads the file, another program can read it but not write it: the checksums
    // are those of the file as it stays.
    void aFileCannotBeChangedWhileHashed() {
        const QString path = scratch_.Write("kept.bin", content_);
        bool othersRead = false;
        bool othersWrote = true;
        TChecksumJob::ReplaceComputeForTests(ChangingWhileHashed([&](const QString& file) {
            QFile reader(file);
            othersRead = reader.open(QIODevice::ReadOnly) && reader.read(4) == content_.left(4);
            QFile writer(file);
            othersWrote = writer.open(QIODevice::Append) || writer.open(QIODevice::ReadWrite);
        }));
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowAndWait(form));
        TRY_COMPARE(form.edit_SHA256Checksum->text(), ReferenceChecksums(content_).sha256);
        QVERIFY(othersRead);
        QVERIFY(!othersWrote);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
    }
#else
    void aFileWithoutReadPermissionIsReported() {
        const QString path = scratch_.Write("secret.bin", content_);
        test::Unreadable(path.toStdString());
        {
            const test::TDeniedReading probe;
            if (!probe.InForce()) QSKIP("this process cannot give up its right to read every file");
        }
        // The worker thread alone loses the right; the window's existence test still sees the file.
        const auto denied = [](const std::string& file, const TChecksumOptions& options) {
            const test::TDeniedReading denial;
            return ComputeChecksums(file, options);
        };
        ExpectFailure(path, denied, "Unable to open file\n\"" + path + "\": Permission denied");
    }

    void aFileThatChangesWhileHashedIsReported_data() {
        QTest::addColumn<bool>("grows");
        QTest::newRow("grows") << true;
        QTest::newRow("shrinks") << false;
    }

    void aFileThatChangesWhileHashedIsReported() {
        QFETCH(bool, grows);
        const QString path = scratch_.Write(grows ? "growing.bin" : "shrinking.bin", content_);
        const auto change = [grows](const QString& file) {
            QFile changed(file);
            if (grows) {
                changed.open(QIODevice::Append);
                changed.write("more");
            } else {
                changed.resize(1024 * 1024);
            }
        };
        ExpectFailure(path, ChangingWhileHashed(change),
                      "Unable to read file\n\"" + path + "\": The file changed while it was read");
    }
#endif
};

TESSMOOR_REGISTER_TEST(THostileFilesTest);

}  // namespace tessmoor::tests

#include "HostileFilesTest.moc"
