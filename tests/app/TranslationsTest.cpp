// Translated texts that fit: labels keep to their place whatever the length of their text, the
// window's further texts come from the text file, and the progress text speaks in binary units.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>

#include "Fixtures.h"
#include "about/Help.h"
#include "app/Dialogs.h"
#include "app/InterfaceTexts.h"
#include "app/MainUnit.h"
#include "app/ProgressText.h"
#include "app/WindowTexts.h"
#include "platform/File.h"
#include "resources/FittingLabels.h"
#include "texts/IniFiles.h"

namespace tessmoor::tests {

namespace {

// Checks the texts that a text file gives to the two windows. A test writes such a file into its
// scratch folder and builds this pair of windows around it. The handler set here applies the file
// while the main window is being shown, so the checks come after ShowAndWait. Texts that belong to
// no control land in WindowTexts(), which the whole process shares; the test class resets it
// before and after a test. The later tests need no text file of their own: they call the size and
// progress functions directly or look at the file dialog's folder.
struct TWindowWithTexts {
    TMainForm form;
    // Must stay below form: it is built with a pointer to form, and since members are destroyed in
    // reverse order it is gone before form is.
    TAboutForm about{&form};

    TWindowWithTexts(const QString& textFile, const QStringList& commandLine = {"tessmoor"}) : form(commandLine) {
        // The path is captured by value because the handler runs after the constructor has
        // returned.
        form.OnApplyTexts = [this, textFile] { ApplyInterfaceTexts(form, about, textFile.toStdString()); };
    }
};

// Every label of the main window, with the control that ends its place.
struct TLabelPlace {
    // Object name by which findChild finds the label.
    const char* label;
    // Key in the [MainForm] section. It cannot be built from the label's name: lbl_MD5Checksum
    // reads lbl_MD5Checksums_Caption, with an s.
    const char* key;
    const char* nextControl;
};
// The label test both writes its text file and makes its checks from this table, so a label added
// here is covered without further code.
const TLabelPlace kLabels[] = {
    {"lbl_File", "lbl_File_Caption", "edit_File"},
    {"lbl_MD5Checksum", "lbl_MD5Checksums_Caption", "edit_MD5Checksum"},
    {"lbl_SHA1Checksum", "lbl_SHA1Checksums_Caption", "edit_SHA1Checksum"},
    {"lbl_SHA256Checksum", "lbl_SHA256Checksums_Caption", "edit_SHA256Checksum"},
    {"lbl_MD5Comparison", "lbl_MD5Comparison_Caption", "edit_MD5Comparison"},
    {"lbl_SHA1Comparison", "lbl_SHA1Comparison_Caption", "edit_SHA1Comparison"},
    {"lbl_SHA256Comparison", "lbl_SHA256Comparison_Caption", "edit_SHA256Comparison"},
};

// True when the label looks like a label of its size that shows its text cut short with an
// ellipsis.
bool ShowsCutShort(const QLabel* label) {
    // A plain QLabel with the same font, palette and size is given the text already shortened, and
    // the two are compared pixel by pixel.
    QLabel expected;
    expected.setFont(label->font());
    expected.setPalette(label->palette());
    // Without this QLabel would guess the format, and a caption such as "<b>a</b>" would be drawn
    // as bold text instead of its characters.
    expected.setTextFormat(Qt::PlainText);
    expected.setText(label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->contentsRect().width()));
    expected.resize(label->size());
    // Both pictures get the same format without alpha, so that the comparison is about visible
    // colours alone.
    const auto picture = [](QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The cast is needed because grab() is not const.
    return picture(const_cast<QLabel*>(label)) == picture(&expected);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies rows for the slot of
// the same name, which runs once per row and reads its values with QFETCH.
class TTranslationsTest : public QObject {
    Q_OBJECT

    TScratch scratch_;

private slots:
    void init() {
        WindowTexts() = TWindowTexts();
        // The returned texts are dropped on purpose, so that a test does not find messages left by
        // an earlier one.
        TDialogs::TakeShownTexts();
    }
    // Other test classes may run later in the same process and must not meet the German texts.
    void cleanup() { WindowTexts() = TWindowTexts(); }

    // A caption of any length stays left of the control that follows it; one that needs more
    // room than its place is cut short, with the whole text as the label's hint.
    void labelsKeepToTheirPlace_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("cut");
        QTest::newRow("a little longer than the layout's") << "Datei" << false;
        // Exactly at the limit, so loading leaves it whole and the comparison with the label's
        // text still holds.
        QTest::newRow("as long as a text may be") << QString(kLongestInterfaceText, u'W') << true;
        QTest::newRow("words with blanks") << "Eine Beschriftung aus vielen Wörtern" << true;
        QTest::newRow("looks like markup") << "<b>a</b> <img src=x> & more" << true;
    }
    void labelsKeepToTheirPlace() {
        QFETCH(QString, caption);
        QFETCH(bool, cut);
        QByteArray file = "[MainForm]\n";
        // All the labels get the same caption, encoded as UTF-8 in the file.
        for (const TLabelPlace& place : kLabels) file += QByteArray(place.key) + '=' + caption.toUtf8() + '\n';
        TWindowWithTexts window(scratch_.Write("Tessmoor.ini", file));
        QVERIFY(ShowAndWait(window.form));

        for (const TLabelPlace& place : kLabels) {
            const auto* label = window.form.findChild<QLabel*>(place.label);
            const auto* next = window.form.findChild<QWidget*>(place.nextControl);
            QCOMPARE(label->text(), caption);  // the text itself is whole
            // right() is the last pixel column inside the label, so a strict comparison is enough
            // to rule out an overlap.
            QVERIFY2(label->geometry().right() < next->geometry().left(), place.label);
            // The label counts as cut when it is narrower than the width it would like for its
            // whole text.
            QCOMPARE(label->width() < label->sizeHint().width(), cut);
            // The hint appears just where something is hidden; a caption that fits has none.
            QCOMPARE(!label->toolTip().isEmpty(), cut);
            if (cut) {
                // The hint holds the caption escaped, so markup shows as typed. For the markup row
                // the first 20 escaped characters are "&lt;b&gt;a&lt;/b&gt;", which is exactly
                // "<b>a</b>".
                QVERIFY(label->toolTip().contains(caption.toHtmlEscaped().left(20)));
                QVERIFY2(ShowsCutShort(label), place.label);
            }
        }
    }

    // A text of many megabytes is cut at load: the window appears with it cut short like any long
    // caption, and takes no time over it afterwards. Multi-byte letters are cut whole.
    void aHugeTextIsCutAtLoad() {
        const QByteArray huge(16 * 1024 * 1024, 'W');
        QByteArray umlauts;
        // One round adds 6 bytes but 3 QChars, as the emoji takes a surrogate pair. The text is
        // thus 6 times the limit in QChars, and the cut may fall inside a letter.
        for (int i = 0; i < 2 * kLongestInterfaceText; ++i) umlauts += "\xC3\xBC\xF0\x9F\x98\x80";  // ü and an emoji
        TWindowWithTexts window(scratch_.Write("Tessmoor.ini", "[MainForm]\nlbl_File_Caption=" + huge +
                                                                   "\nmsg_Error_Caption=" + umlauts +
                                                                   "\n[AboutForm]\nmmo_Credits_Line2=" + huge + "\n"));
        QVERIFY(ShowAndWait(window.form));
        QCOMPARE(window.form.lbl_File->text(), QString(kLongestInterfaceText, u'W'));
        QVERIFY(window.form.lbl_File->width() < window.form.lbl_File->sizeHint().width());  // cut short
        const QString title = WindowTexts().errorTitle;
        // One below the limit is allowed because an emoji is dropped whole. With a limit of 5,
        // "ü😀ü" fills 4 and the next emoji would need places 5 and 6, so 4 remain.
        QVERIFY(title.size() <= kLongestInterfaceText && title.size() >= kLongestInterfaceText - 1);
        QVERIFY(title.startsWith(QString::fromUtf8("\xC3\xBC\xF0\x9F\x98\x80")));
        // A letter cut within its UTF-8 bytes would decode to a replacement character; one cut
        // within its pair would leave a high surrogate at the end.
        QVERIFY(!title.contains(QChar::ReplacementCharacter) && !title.back().isHighSurrogate());
        // Blocks count from 0, so number 1 is the line set by mmo_Credits_Line2.
        QCOMPARE(window.about.mmo_Credits->document()->findBlockByNumber(1).text(), QString(kLongestInterfaceText, u'W'));
    }

    // Buttons and group boxes keep their whole caption but do not draw it as they would: they cut
    // it short within themselves.
    void longCaptionsOfButtonsAndBoxesAreCutShort() {
        const QString caption = "Ein sehr langer Text, der in keine Schaltfläche und in keinen Rahmen passt, "
                                "wie breit sie auch sein mögen, und noch ein wenig länger";
        TWindowWithTexts window(scratch_.Write(
            "Tessmoor.ini", "[MainForm]\nbbtn_About_Caption=" + caption.toUtf8() + "\nbbtn_Close_Caption=" +
                                caption.toUtf8() + "\ngrb_Checksums_Caption=" + caption.toUtf8() + "\n"));
        QVERIFY(ShowAndWait(window.form));
        // Draws the control without its children. The boxes built for comparison have none, so the
        // edits inside the window's box would make the pictures differ whatever the caption looked
        // like.
        const auto ownPicture = [](QWidget* control) {
            QImage image(control->size(), QImage::Format_RGB32);
            control->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);  // without children
            return image;
        };
        for (QPushButton* button : {window.form.bbtn_About, window.form.bbtn_Close}) {
            QCOMPARE(button->text(), caption);
            // A standard button with the same caption, font, icon and size shows how Qt would draw
            // the text uncut. Anything else that differed would make the check below pass for the
            // wrong reason.
            QPushButton whole(caption);
            whole.setFont(button->font());
            whole.setIcon(button->icon());
            whole.setIconSize(button->iconSize());
            whole.resize(button->size());
            QVERIFY2(ownPicture(button) != ownPicture(&whole), qPrintable(button->objectName()));
        }
        QCOMPARE(window.form.grb_Checksums->title(), caption);
        QGroupBox whole(caption);
        whole.setFont(window.form.grb_Checksums->font());
        whole.resize(window.form.grb_Checksums->size());
        QVERIFY(ownPicture(window.form.grb_Checksums) != ownPicture(&whole));
        // A caption that fits is drawn by the control itself.
        QGroupBox fitting("Vergleich");
        fitting.setFont(window.form.grb_Comparison->font());
        fitting.resize(window.form.grb_Comparison->size());
        // Set directly, without a text file, so the drawing must follow a title changed while the
        // window is shown.
        window.form.grb_Comparison->setTitle("Vergleich");
        QCOMPARE(ownPicture(window.form.grb_Comparison), ownPicture(&fitting));
    }

    // The place runs from the label's left edge to the left edge of its edit field, whatever the
    // label's own width. The window is never shown here, so the positions must hold from
    // construction.
    void placeEndsAtTheNextShownControl() {
        TMainForm form({"tessmoor"});
        QCOMPARE(PlaceWidth(form.lbl_File), form.edit_File->x() - form.lbl_File->x());
        QCOMPARE(PlaceWidth(form.lbl_SHA256Comparison), form.edit_SHA256Comparison->x() - form.lbl_SHA256Comparison->x());
    }

    void furtherTextsComeFromTheTextFile() {
        const QString file = scratch_.Write(
            "Tessmoor.ini",
            "[MainForm]\npbar_Calculation_Format=%p% - %1 von %2 (%3/s)\npbar_Calculation_Name=Fortschritt\n"
            "msg_Error_Caption=Fehler\nmsg_Error_UnableToReadFile=Datei nicht lesbar\n"
            "msg_Failure_GoOn_Caption=&Weiter\n");
        TWindowWithTexts window(file, {"tessmoor", "/proc/self/mem"});  // opens, but the first read fails
        QVERIFY(ShowAndWait(window.form) && Activate(window.form));
        const TWindowTexts& texts = WindowTexts();
        // The placeholders are stored unfilled: ProgressText replaces %1 to %3 and leaves %p for
        // the progress bar.
        QCOMPARE(texts.progressFormat, QStringLiteral("%p% - %1 von %2 (%3/s)"));
        QCOMPARE(texts.progressName, QStringLiteral("Fortschritt"));
        QCOMPARE(texts.errorTitle, QStringLiteral("Fehler"));
        QCOMPARE(texts.failureReportGoOn, QStringLiteral("&Weiter"));
        // A key missing from the file leaves the built-in text, even though others in the same
        // section are translated.
        QCOMPARE(texts.failureReportQuit, TWindowTexts().failureReportQuit);  // not in the file
        QCOMPARE(texts.unableToOpenFile, TWindowTexts().unableToOpenFile);
#ifndef Q_OS_WIN
        const QStringList shown = ShownOnceDue();
        QCOMPARE(shown.size(), 1);
        // The message is the translated line, then the quoted path and a colon; the reason after
        // it is the system's and is not compared.
        QVERIFY2(shown.first().startsWith("Datei nicht lesbar\n\"/proc/self/mem\": "), qPrintable(shown.first()));
#endif
    }

    void aFileWithoutTheNewKeysKeepsTheEnglishTexts() {
        TWindowWithTexts window(scratch_.Write("Tessmoor.ini", "[MainForm]\nlbl_File_Caption=Datei\n"));
        // Set after the window is built but before it is shown, so applying the file must put a
        // missing text back to English, not merely leave it alone.
        WindowTexts().errorTitle = "left over";
        QVERIFY(ShowAndWait(window.form));
        QCOMPARE(WindowTexts().errorTitle, QStringLiteral("Error"));
        QCOMPARE(WindowTexts().progressFormat, QStringLiteral("%p%  ·  %1 of %2  ·  %3/s"));
    }

    // The sample file lists every further text with its English; the German one translates each.
    void shippedTextFilesHoldTheFurtherTexts() {
        // The shipped files are expected in a folder beside the test program.
        const QString folder = QCoreApplication::applicationDirPath() + "/shipped-texts/";
        const TIniFile sample((folder + "Tessmoor.ini").toStdString());
        const TIniFile german((folder + "Tessmoor.de.ini").toStdString());
        const TWindowTexts english;
        for (const TWindowTextKey& entry : kWindowTextKeys) {
            // The table's entry holds a pointer to a member of TWindowTexts, so a new entry is
            // checked here without a change to this test.
            const std::string builtIn = (english.*entry.text).toStdString();
            QCOMPARE(sample.ReadText(entry.section, entry.key, "absent"), builtIn);
            const std::string translated = german.ReadText(entry.section, entry.key, "absent");
            // A German text equal to the English fails as untranslated, so a word that is the same
            // in both languages cannot pass.
            QVERIFY2(translated != "absent" && !translated.empty() && translated != builtIn, entry.key);
        }
    }

    void dataSize_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        const quint64 KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024;
        QTest::newRow("nothing") << quint64(0) << "0 bytes" << "0 Bytes";
        // The last size given in bytes, with the thousands separator of the language.
        QTest::newRow("below a KiB") << quint64(1023) << "1,023 bytes" << "1.023 Bytes";
        QTest::newRow("exactly a KiB") << KiB << "1 KiB" << "1 KiB";
        QTest::newRow("a KiB and a half") << KiB + KiB / 2 << "1.5 KiB" << "1,5 KiB";
        // 10,485,759 bytes are 9.999999 MiB, which must round to "10" and not show as "10.0".
        QTest::newRow("just under 10 MiB") << 10 * MiB - 1 << "10 MiB" << "10 MiB";
        QTest::newRow("512 MiB") << 512 * MiB << "512 MiB" << "512 MiB";
        // Multiplying before dividing keeps the fraction: 47 / 10 alone would be 4 in whole
        // numbers.
        QTest::newRow("4.7 GiB") << GiB * 47 / 10 << "4.7 GiB" << "4,7 GiB";
        // 2049 MiB are 2.00098 GiB; the decimals that round to zero are left out.
        QTest::newRow("2 GiB and a little") << 2 * GiB + MiB << "2 GiB" << "2 GiB";
        // 1,000,000,000 / 1,048,576 is 953.67, rounded to 954.
        QTest::newRow("a 1000-MB disk image") << quint64(1000000000) << "954 MiB" << "954 MiB";
    }
    void dataSize() {
        QFETCH(quint64, bytes);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The locales are named outright so that the result does not hang on the machine's
        // language.
        QCOMPARE(DataSizeText(bytes, QLocale(QLocale::English, QLocale::UnitedStates)), english);
        QCOMPARE(DataSizeText(bytes, QLocale(QLocale::German, QLocale::Germany)), german);
    }

    void progressTextFillsItsFormat() {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const quint64 MiB = 1024 * 1024;
        // The arguments are the bytes done, the total and the bytes per second: 3 * MiB / 2 gives
        // "1.5 MiB" and 4096 MiB gives "4 GiB".
        QCOMPARE(ProgressText(TWindowTexts().progressFormat, 3 * MiB / 2, 4096 * MiB, 900 * MiB, english),
                 QStringLiteral("%p%  ·  1.5 MiB of 4 GiB  ·  900 MiB/s"));
        // The order of the placeholders is the translator's.
        QCOMPARE(ProgressText("%3/s: %2, %1 (%p%)", 0, MiB, 2 * MiB, english), QStringLiteral("2 MiB/s: 1 MiB, 0 bytes (%p%)"));
    }

    // The file dialog opens where the path in the field lies.
    void fileDialogOpensInThePathsFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QDir().mkpath(scratch_.Path("sub"));
        const QString file = scratch_.Write("sub/chosen.bin", "x");
        QTest::newRow("a file") << file << scratch_.Path("sub");
        QTest::newRow("a folder") << scratch_.Path("sub") << scratch_.Path("sub");
        // A path whose last part does not exist still leads to the folder that would hold it.
        QTest::newRow("a missing file in an existing folder") << scratch_.Path("sub/missing.bin") << scratch_.Path("sub");
    }
    void fileDialogOpensInThePathsFolder() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowAndWait(form));
        // The answer must be set before the click that opens the dialog.
        TDialogs::CancelNextFileDialog();
        form.bbtn_FileOpen->click();
        // The dialog outlives its cancelling, so its folder can still be asked for.
        QVERIFY(form.opdl_FileOpen);
        // Canonical paths make the comparison hold when the temporary folder is reached through a
        // symbolic link.
        QCOMPARE(QDir(form.opdl_FileOpen->directory()).canonicalPath(), QDir(folder).canonicalPath());
    }
};

TESSMOOR_REGISTER_TEST(TTranslationsTest);

}  // namespace tessmoor::tests

#include "TranslationsTest.moc"
