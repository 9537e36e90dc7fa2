// The interface texts applied to the real windows when the main window is shown. Each test
// points the windows at a text file of its own in a temporary folder, never at one that might
// lie beside the test program.
#include "about/Help.h"
#include "about/LinkLabel.h"
#include "app/Dialogs.h"
#include "app/InterfaceTexts.h"
#include "app/MainUnit.h"
#include "platform/File.h"
#include "tests/texts/OpenFailure.h"
#include "tests/texts/TempFolder.h"
#include "texts/TextTable.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <map>
#include <memory>

namespace tessmoor {

using TTexts = std::map<TTextTarget, QString>;

// What a user sees of each target now; hints as they read once shown.
QString ShownText(const TMainForm& main, const TAboutForm& about, TTextTarget target) {
    // Turns a tool tip into the text a user reads. One that Qt would take for rich text is
    // rendered and read back as plain text, so escaped markup compares equal to the characters
    // written in the file.
    const auto hint = [](const QWidget* control) {
        QTextDocument document;
        document.setHtml(control->toolTip());
        // A plain tool tip is returned untouched, since parsing it as HTML would collapse its line
        // breaks and runs of blanks.
        return Qt::mightBeRichText(control->toolTip()) ? document.toPlainText() : control->toolTip();
    };
    // Credit lines count from 1 and text blocks from 0, so line(1) reads block 0. A block that
    // does not exist reads as an empty text, which is why the tests also check the number of
    // blocks.
    const auto line = [&](int number) { return about.mmo_Credits->document()->findBlockByNumber(number - 1).text(); };
    using T = TTextTarget;
    switch (target) {
        case T::lbl_File_Caption: return main.lbl_File->text();
        case T::grb_Checksums_Caption: return main.grb_Checksums->title();
        case T::grb_Comparison_Caption: return main.grb_Comparison->title();
        case T::lbl_MD5Checksum_Caption: return main.lbl_MD5Checksum->text();
        case T::lbl_SHA1Checksum_Caption: return main.lbl_SHA1Checksum->text();
        case T::lbl_SHA256Checksum_Caption: return main.lbl_SHA256Checksum->text();
        case T::lbl_MD5Comparison_Caption: return main.lbl_MD5Comparison->text();
        case T::lbl_SHA1Comparison_Caption: return main.lbl_SHA1Comparison->text();
        case T::lbl_SHA256Comparison_Caption: return main.lbl_SHA256Comparison->text();
        case T::edit_File_Hint: return hint(main.edit_File);
        case T::edit_MD5Checksum_Hint: return hint(main.edit_MD5Checksum);
        case T::edit_SHA1Checksum_Hint: return hint(main.edit_SHA1Checksum);
        case T::edit_SHA256Checksum_Hint: return hint(main.edit_SHA256Checksum);
        case T::edit_MD5Comparison_Hint: return hint(main.edit_MD5Comparison);
        case T::edit_SHA1Comparison_Hint: return hint(main.edit_SHA1Comparison);
        case T::edit_SHA256Comparison_Hint: return hint(main.edit_SHA256Comparison);
        case T::bbtn_FileOpen_Hint: return hint(main.bbtn_FileOpen);
        // The nine result hints belong to neither form. They are compared as they stand, without
        // the conversion that hint() does for tool tips.
        case T::hint_MD5None: return hint_MD5None;
        case T::hint_SHA1None: return hint_SHA1None;
        case T::hint_SHA256None: return hint_SHA256None;
        case T::hint_MD5Success: return hint_MD5Success;
        case T::hint_SHA1Success: return hint_SHA1Success;
        case T::hint_SHA256Success: return hint_SHA256Success;
        case T::hint_MD5Failure: return hint_MD5Failure;
        case T::hint_SHA1Failure: return hint_SHA1Failure;
        case T::hint_SHA256Failure: return hint_SHA256Failure;
        case T::bbtn_About_Caption: return main.bbtn_About->text();
        case T::bbtn_About_Hint: return hint(main.bbtn_About);
        case T::MainForm_bbtn_Close_Caption: return main.bbtn_Close->text();
        case T::MainForm_bbtn_Close_Hint: return hint(main.bbtn_Close);
        case T::AboutForm_Caption: return about.windowTitle();
        case T::lbl_developed_Caption: return about.lbl_developed->text();
        case T::lbl_AdditionalProducts_Caption: return about.lbl_AdditionalProducts->text();
        case T::lbl_Homepage_Hint: return hint(about.lbl_Homepage);
        case T::lbl_Contact_Caption: return about.lbl_Contact->text();
        case T::lbl_Email_Hint: return hint(about.lbl_Email);
        case T::mmo_Credits_Line1: return line(1);
        case T::mmo_Credits_Line2: return line(2);
        case T::mmo_Credits_Line3: return line(3);
        case T::mmo_Credits_Line4: return line(4);
        case T::mmo_Credits_Line5: return line(5);
        case T::AboutForm_bbtn_Close_Caption: return about.bbtn_Close->text();
        case T::AboutForm_bbtn_Close_Hint: return hint(about.bbtn_Close);
    }
    return {};
}

// Qt Test runs init() and cleanup() around every data row, so each row gets a folder and windows
// of its own. The texts are applied from OnApplyTexts while main_->show() runs, so a test must
// write its text file, or replace the callback, before that call.
class InterfaceTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TDialogs::NeverWaitForUser(); }

    void init() {
        TDialogs::AnswerFailureReports(true);
        // Drops whatever earlier rows left, so that a later TakeShownTexts() holds only what this
        // row caused.
        TDialogs::TakeShownTexts();
        folder_ = std::make_unique<TTempFolder>();
        // Path() creates nothing: a test that writes no Tessmoor.ini runs without one.
        textFile_ = folder_->Path("Tessmoor.ini");
        checkedFile_ = QString::fromStdString(folder_->Write("checked file.bin", "abc"));
        // The list is laid out like a command line, program name first. The second entry must end
        // up in edit_File, which several tests check after the texts have been applied.
        main_ = std::make_unique<TMainForm>(QStringList{"tessmoor", checkedFile_});
        about_ = new TAboutForm(main_.get());
        // The members are read when the callback runs, not here, so the file counts as it is at
        // show().
        main_->OnApplyTexts = [this] { ApplyInterfaceTexts(*main_, *about_, textFile_); };
    }
    void cleanup() {
        // The windows go before the folder, so nothing of theirs still uses its files when it is
        // removed. TTempFolder ignores a failed removal and would leave the rest behind unnoticed.
        main_.reset();
        folder_.reset();
    }

    // A file of texts, and the texts it changes from their defaults; every other text keeps its default.
    void fileChangesItsTextsOnly_data() {
        using T = TTextTarget;
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<TTexts>("changed");
        // A default-constructed QByteArray is null, which the test takes as "write no file"; an
        // empty but non-null one would create an empty file.
        QTest::newRow("no file") << QByteArray() << TTexts{};
        QTest::newRow("one key") << QByteArray("[MainForm]\nlbl_File_Caption=Datei\n")
                                 << TTexts{{T::lbl_File_Caption, "Datei"}};
        // Both windows have a bbtn_Close_Caption key, so only the section tells them apart. The
        // About window's button must keep its default here, and the next row checks the reverse.
        QTest::newRow("main window's Close") << QByteArray("[MainForm]\nbbtn_Close_Caption=Ende\nbbtn_Close_Hint=Weg\n")
                                             << TTexts{{T::MainForm_bbtn_Close_Caption, "Ende"},
                                                       {T::MainForm_bbtn_Close_Hint, "Weg"}};
        QTest::newRow("About window's Close") << QByteArray("[AboutForm]\nbbtn_Close_Caption=Zu\nbbtn_Close_Hint=Fort\n")
                                              << TTexts{{T::AboutForm_bbtn_Close_Caption, "Zu"},
                                                        {T::AboutForm_bbtn_Close_Hint, "Fort"}};
        // The literal is split after \x9C because the b and e of "ber" are hex digits and would be
        // drawn into the escape. The bytes C3 9C are the UTF-8 form of U+00DC.
        QTest::newRow("section in small letters, key in other case")
            << QByteArray("[aboutform]\naboutform_caption=\xC3\x9C" "ber\n[MAINFORM]\nedit_File_Hint=Pfad\n")
            << TTexts{{T::AboutForm_Caption, "\u00DCber"}, {T::edit_File_Hint, "Pfad"}};
        // Both spellings stand in the file. Only the value under grb_Comparion_Caption may reach
        // the box; "Nein" must be ignored.
        QTest::newRow("the group box's key as it is spelt, not as the box is")
            << QByteArray("[MainForm]\ngrb_Comparison_Caption=Nein\ngrb_Comparion_Caption=Vergleich\n")
            << TTexts{{T::grb_Comparison_Caption, "Vergleich"}};
        // An entry with nothing after the equals sign is found with an empty value, so ReadText
        // returns that and not the default.
        QTest::newRow("an empty credit line stays a line")
            << QByteArray("[AboutForm]\nmmo_Credits_Line3=\n") << TTexts{{T::mmo_Credits_Line3, ""}};
        QTest::newRow("an empty first credit line stays a line")
            << QByteArray("[AboutForm]\nmmo_Credits_Line1=\n") << TTexts{{T::mmo_Credits_Line1, ""}};
        QTest::newRow("indicator hints")
            << QByteArray("[MainForm]\nimg_ResultSHA1_Hint=Nichts\nimg_ResultSHA256_Failure_Hint=Falsch\n")
            << TTexts{{T::hint_SHA1None, "Nichts"}, {T::hint_SHA256Failure, "Falsch"}};
        // Parse splits at the first equals sign only: "lbl_File_Caption=<img src=x>" gives the
        // value "<img src=x>" with its own equals sign intact.
        QTest::newRow("markup is shown as written")
            << QByteArray("[MainForm]\nlbl_File_Caption=<img src=x>\nbbtn_About_Hint=<b>bold</b> & <a href=y>z</a>\n")
            << TTexts{{T::lbl_File_Caption, "<img src=x>"}, {T::bbtn_About_Hint, "<b>bold</b> & <a href=y>z</a>"}};
    }
    void fileChangesItsTextsOnly() {
        QFETCH(QByteArray, content);
        // The alias is needed here: the comma in std::map<TTextTarget, QString> would split the
        // macro's argument.
        QFETCH(TTexts, changed);
        if (!content.isNull()) folder_->Write("Tessmoor.ini", content.toStdString());

        main_->show();

        // Going through the whole table, not just the changed entries, also catches a text that
        // landed on the wrong control.
        for (const TInterfaceText& text : kInterfaceTexts) {
            const auto change = changed.find(text.target);
            const QString expected = change != changed.end() ? change->second : QString::fromUtf8(text.defaultValue);
            QCOMPARE(ShownText(*main_, *about_, text.target), expected);
        }
        // A lost last line would read as empty through ShownText; the count tells it from a line
        // that is there but empty.
        QCOMPARE(about_->mmo_Credits->blockCount(), 5);
        // With Qt's automatic format a label would render a text such as "<img src=x>" as markup,
        // so each label with a text must be set to plain.
        for (QLabel* label : main_->findChildren<QLabel*>())
            if (!label->text().isEmpty()) QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        QCOMPARE(main_->edit_File->text(), checkedFile_);
    }

    // Far beyond any real text file: read whole, its texts apply (cut to the longest a text may
    // be) and every other keeps its default.
    void aTenMegabyteFileIsReadWhole_data() {
        using T = TTextTarget;
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<TTexts>("changed");
        // The current size serves as the number, which keeps the keys distinct: the header has 11
        // bytes, so the first line is "filler11=text"; its 14 bytes make the next one
        // "filler25=text".
        QByteArray manyLines = "[MainForm]\n";
        while (manyLines.size() < 10'000'000) manyLines += "filler" + QByteArray::number(manyLines.size()) + "=text\n";
        QTest::newRow("many lines, the texts at the end")
            << manyLines + "lbl_File_Caption=Datei\n[AboutForm]\nlbl_Contact_Caption=Kontakt\n"
            << TTexts{{T::lbl_File_Caption, "Datei"}, {T::lbl_Contact_Caption, "Kontakt"}};
        // TIniFile hands the value on at full length, so the cut to kLongestInterfaceText has to
        // happen after the lookup.
        const QByteArray longText(10'000'000, 'x');
        QTest::newRow("one line of 10 MB") << "[MainForm]\nbbtn_About_Hint=" + longText + "\n"
                                           << TTexts{{T::bbtn_About_Hint, QString(kLongestInterfaceText, u'x')}};
    }
    void aTenMegabyteFileIsReadWhole() {
        QFETCH(QByteArray, content);
        QFETCH(TTexts, changed);
        folder_->Write("Tessmoor.ini", content.toStdString());
        main_->show();
        for (const TInterfaceText& text : kInterfaceTexts) {
            const auto change = changed.find(text.target);
            const QString expected = change != changed.end() ? change->second : QString::fromUtf8(text.defaultValue);
            // Names the key on failure, where QCOMPARE would print the texts themselves.
            QVERIFY2(ShownText(*main_, *about_, text.target) == expected, text.key.data());
        }
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        QCOMPARE(main_->edit_File->text(), checkedFile_);
    }

    // Not a text file at all: nothing in it is found, so every text keeps its default; a section
    // after the noise is still read.
    void randomBytesGiveTheDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<TTexts>("changed");
        for (const quint32 seed : {1u, 2u, 3u}) {
            // One mebibyte, left uninitialized because the loop below sets every byte.
            QByteArray noise(1 << 20, Qt::Uninitialized);
            // A fixed seed with wrapping 32-bit arithmetic gives the same noise on every run, so a
            // failing row can be repeated.
            quint32 state = seed * 2654435761u;
            for (char& byte : noise) {
                state = state * 1664525u + 1013904223u;
                // Takes the top eight bits, as the low bits of such a generator repeat after short
                // periods.
                byte = static_cast<char>(state >> 24);
            }
            QTest::addRow("noise %u", seed) << noise << TTexts{};
            // The leading line end closes the noise's last line; without it the header would be
            // glued to that line and not be recognised.
            QTest::addRow("noise %u, then a section", seed)
                << noise + "\n[MainForm]\nlbl_File_Caption=Datei\n" << TTexts{{TTextTarget::lbl_File_Caption, "Datei"}};
        }
    }
    // QFETCH reads the row of the running test, so the shared body works as long as both data
    // functions name their columns "content" and "changed".
    void randomBytesGiveTheDefaults() { aTenMegabyteFileIsReadWhole(); }

    void resultImagesCarryTheNothingToCompareHints() {
        folder_->Write("Tessmoor.ini", "[MainForm]\nimg_ResultMD5_Hint=Kein MD5\n");
        main_->show();
        // Read from the images themselves, since ShownText looks only at the hint texts and not at
        // where they are shown.
        QCOMPARE(main_->img_ResultMD5->toolTip(), "Kein MD5");
        QCOMPARE(main_->img_ResultSHA1->toolTip(), "No SHA1 checksum to compare");
        QCOMPARE(main_->img_ResultSHA256->toolTip(), "No SHA256 checksum to compare");
    }

    void aFolderInPlaceOfTheFileReadsAsNoFile() {
        // The folder takes the very path in textFile_. FileExists is false for it, so TIniFile
        // never tries to open it.
        folder_->MakeFolder("Tessmoor.ini");
        main_->show();
        QVERIFY(TDialogs::TakeShownTexts().isEmpty());
        QCOMPARE(main_->lbl_File->text(), "File");
    }

    void unreadableFileIsReportedAndTheDefaultsAndThePathStillApply() {
        folder_->Write("Tessmoor.ini", "[MainForm]\nlbl_File_Caption=Datei\nbbtn_About_Caption=Info\n");
        // Layout texts that differ from the defaults show whether the defaults were applied.
        main_->lbl_File->setText("layout");
        about_->bbtn_Close->setText("layout");
        QString reason;  // the system's, as an open of the file gets it meanwhile
        // Replaces the callback from init(). It runs within show(), while the local reason it
        // refers to is still alive.
        main_->OnApplyTexts = [this, &reason] {
            // Must come before the probe and last until ApplyInterfaceTexts returns, so that both
            // meet the same failure. Opening works again when the callback ends.
            const TOpenFailure failure(textFile_);
            try {
                // Should this open succeed, reason stays empty and the check after show() fails,
                // so the test cannot pass without a real failure.
                const TInputFile probe(textFile_);
            } catch (const EInOutError& error) {
                reason = QString::fromStdString(error.Reason());
            }
            ApplyInterfaceTexts(*main_, *about_, textFile_);
        };

        main_->show();

        QVERIFY(!reason.isEmpty());
        // Comparing the whole list also proves that the failure is reported exactly once.
        QCOMPARE(TDialogs::TakeShownTexts(),
                 QStringList{"Unable to open file\n\"" + QString::fromStdString(textFile_) + "\": " + reason});
        for (const TInterfaceText& text : kInterfaceTexts)
            QCOMPARE(ShownText(*main_, *about_, text.target), QString::fromUtf8(text.defaultValue));
        QCOMPARE(main_->edit_File->text(), checkedFile_);
    }

    // The About window may be built after the main window has shown: it gets the texts read then,
    // whatever has become of the file since.
    void laterAboutWindowTakesTheTextsReadAtShow() {
        folder_->Write("Tessmoor.ini", "[AboutForm]\nlbl_Contact_Caption=Kontakt\nmmo_Credits_Line2=Zwei\n");
        // Declared outside the callback because it is filled during show() and used again
        // afterwards.
        TInterfaceTexts texts;
        main_->OnApplyTexts = [this, &texts] {
            texts = TInterfaceTexts::Read(textFile_, main_.get());
            texts.ApplyTo(*main_);
        };
        main_->show();
        // Overwrites the file after it was read; "Changed" would show up below if ApplyTo went
        // back to it.
        folder_->Write("Tessmoor.ini", "[AboutForm]\nlbl_Contact_Caption=Changed\n");

        // Destroyed at the end of the test, before cleanup() deletes main_, the parent it was
        // given.
        TAboutForm later(main_.get());
        texts.ApplyTo(later);

        QCOMPARE(later.lbl_Contact->text(), "Kontakt");
        QCOMPARE(ShownText(*main_, later, TTextTarget::mmo_Credits_Line2), "Zwei");
        QCOMPARE(ShownText(*main_, later, TTextTarget::AboutForm_Caption), "About Tessmoor");
        QCOMPARE(main_->lbl_File->text(), "File");
    }

private:
    std::unique_ptr<TTempFolder> folder_;
    std::string textFile_;
    QString checkedFile_;
    std::unique_ptr<TMainForm> main_;
    // Not owned: created with main_ as its parent and never deleted here. Use it only between
    // init() and cleanup().
    TAboutForm* about_ = nullptr;
};

}  // namespace tessmoor

QTEST_MAIN(tessmoor::InterfaceTextsTest)
#include "InterfaceTextsTest.moc"
