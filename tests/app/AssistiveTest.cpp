// What assistive technology reads of the window, seen through Qt's accessibility interfaces: a
// name for every control after its visible label, the verdict of each row as its result image's
// name, and the progress bar's name and value. (The test under tests/accessibility reads the
// same through the system's accessibility bus.)
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTest>

#include "Fixtures.h"
#include "app/InterfaceTexts.h"
#include "app/MainUnit.h"
#include "app/WindowTexts.h"
#include "about/Help.h"
#include "about/LinkLabel.h"

namespace tessmoor::tests {

namespace {

const QString kMD5OfAbc = "900150983cd24fb0d6963f7d28e17f72";

QString AccessibleName(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

}  // namespace

class TAssistiveTest : public QObject {
    Q_OBJECT

    TScratch scratch_;

private slots:
    void init() { WindowTexts() = TWindowTexts(); }

    void everyControlIsNamedAfterItsLabel_data() {
        QTest::addColumn<QByteArray>("textFile");
        QTest::addColumn<QStringList>("names");  // path, open button, 3 checksums, 3 comparisons, About, Close
        QTest::newRow("built-in texts")
            << QByteArray() << QStringList{"File", "Select File", "MD5 checksum", "SHA1 checksum", "SHA256 checksum",
                                           "MD5 comparison", "SHA1 comparison", "SHA256 comparison", "About", "Close"};
        QTest::newRow("translated labels, built-in patterns")
            << QByteArray("[MainForm]\nlbl_File_Caption=Datei\nlbl_SHA1Checksums_Caption=SHA-1\n"
                          "lbl_SHA256Comparison_Caption=SHA-256\nbbtn_FileOpen_Hint=<Datei> wählen\n"
                          "bbtn_About_Caption=Info\nbbtn_Close_Caption=&Ende\n")
            << QStringList{"Datei", "<Datei> wählen", "MD5 checksum", "SHA-1 checksum", "SHA256 checksum",
                           "MD5 comparison", "SHA1 comparison", "SHA-256 comparison", "Info", "Ende"};
        QTest::newRow("translated patterns")
            << QByteArray("[MainForm]\nedit_Checksum_Name=Prüfsumme %1\nedit_Comparison_Name=%1-Vergleich\n")
            << QStringList{"File", "Select File", "Prüfsumme MD5", "Prüfsumme SHA1", "Prüfsumme SHA256",
                           "MD5-Vergleich", "SHA1-Vergleich", "SHA256-Vergleich", "About", "Close"};
    }
    void everyControlIsNamedAfterItsLabel() {
        QFETCH(QByteArray, textFile);
        QFETCH(QStringList, names);
        const QString path = scratch_.Write("Tessmoor.ini", textFile);
        TMainForm form({"tessmoor"});
        TAboutForm about(&form);
        form.OnApplyTexts = [&] { ApplyInterfaceTexts(form, about, path.toStdString()); };
        QVERIFY(ShowAndWait(form));

        QStringList read;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.edit_File, form.bbtn_FileOpen, form.edit_MD5Checksum, form.edit_SHA1Checksum,
                 form.edit_SHA256Checksum, form.edit_MD5Comparison, form.edit_SHA1Comparison,
                 form.edit_SHA256Comparison, form.bbtn_About, form.bbtn_Close})
            read << AccessibleName(control);
        QCOMPARE(read, names);
        QCOMPARE(AccessibleName(form.pbar_Calculation), WindowTexts().progressName);
    }

    // A hint that looks like markup is shown as written, and screen readers get the same text,
    // not the escaped markup of its tooltip.
    void hintsReachScreenReadersAsPlainText() {
        const QString path = scratch_.Write(
            "Tessmoor.ini", "[MainForm]\nedit_file_Hint=<b>x</b>\nbbtn_About_Hint=Tom & <Jerry>\n"
                            "img_ResultMD5_Hint=<i>none</i>\n[AboutForm]\nlbl_Homepage_Hint=<u>home</u>\n");
        TMainForm form({"tessmoor"});
        TAboutForm about(&form);
        form.OnApplyTexts = [&] { ApplyInterfaceTexts(form, about, path.toStdString()); };
        QVERIFY(ShowAndWait(form));
        const auto description = [](QWidget* control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
        };
        QCOMPARE(description(form.edit_File), QStringLiteral("<b>x</b>"));
        QCOMPARE(description(form.bbtn_About), QStringLiteral("Tom & <Jerry>"));
        QCOMPARE(description(form.img_ResultMD5), QStringLiteral("<i>none</i>"));
        QCOMPARE(description(about.lbl_Homepage), QStringLiteral("<u>home</u>"));
        QCOMPARE(PlainTextOf(form.edit_File->toolTip()), QStringLiteral("<b>x</b>"));  // and shown so
    }

    // Each result image is named by its verdict. (Qt delivers the event that announces a change
    // only to a listening screen reader, so the test under tests/accessibility checks that.)
    void verdictIsTheResultImagesName() {
        TMainForm form({"tessmoor", scratch_.Write("abc.txt", "abc")});
        QVERIFY(ShowAndWait(form));
        TRY_COMPARE(form.edit_MD5Checksum->text(), kMD5OfAbc);
        QCOMPARE(AccessibleName(form.img_ResultMD5), hint_MD5None);

        QTest::keyClicks(form.edit_MD5Comparison, kMD5OfAbc.left(31));
        QCOMPARE(AccessibleName(form.img_ResultMD5), hint_MD5Failure);
        QTest::keyClicks(form.edit_MD5Comparison, kMD5OfAbc.right(1));
        QCOMPARE(AccessibleName(form.img_ResultMD5), hint_MD5Success);
        QCOMPARE(AccessibleName(form.img_ResultSHA1), hint_SHA1None);
        form.edit_MD5Comparison->clear();
        QCOMPARE(AccessibleName(form.img_ResultMD5), hint_MD5None);
    }

    void progressBarHasAValue() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        form.pbar_Calculation->setValue(250);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.pbar_Calculation);
        QVERIFY(accessible != nullptr && accessible->valueInterface() != nullptr);
        QCOMPARE(accessible->valueInterface()->currentValue().toInt(), 250);
        QCOMPARE(accessible->valueInterface()->maximumValue().toInt(), 1000);
    }
};

TESSMOOR_REGISTER_TEST(TAssistiveTest);

}  // namespace tessmoor::tests

#include "AssistiveTest.moc"
