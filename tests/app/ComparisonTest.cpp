// The comparison of pasted and computed checksums: green, red or grey with the matching hint,
// for every row, after every change of either side.
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "Fixtures.h"
#include "app/MainUnit.h"

namespace tessmoor::tests {

namespace {

// The content is the three bytes "abc", and the digests are its checksums in lower-case hex. Most
// expectations below are built from these constants, so the content and the digests have to change
// together.
const QByteArray kContent = "abc";
const QString kMD5 = "900150983cd24fb0d6963f7d28e17f72";
const QString kSHA1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
const QString kSHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Holds the hints by reference, so a row sees a hint text that a test has just swapped.
struct TRowView {
    const QLabel* result;
    const QString& none;
    const QString& success;
    const QString& failure;
};

// The state a result image shows: 'g' green, 'r' red, 'n' nothing to compare; '?' when the
// picture and the hint disagree.
char StateOf(const TMainForm& form, const TRowView& row) {
    // A colour counts only when the picture and the hint agree, so a green picture with the
    // failure hint falls through all three checks to '?'.
    if (ShowsPictureOf(row.result, form.img_button_green) && row.result->toolTip() == row.success) return 'g';
    if (ShowsPictureOf(row.result, form.img_button_red) && row.result->toolTip() == row.failure) return 'r';
    if (ShowsPictureOf(row.result, form.img_button_grey) && row.result->toolTip() == row.none) return 'n';
    return '?';
}

// One letter per row in the order MD5, SHA-1, SHA-256: "rgg" means that MD5 is red and the other
// two are green.
QString StatesOf(const TMainForm& form) {
    const TRowView rows[] = {{form.img_ResultMD5, hint_MD5None, hint_MD5Success, hint_MD5Failure},
                             {form.img_ResultSHA1, hint_SHA1None, hint_SHA1Success, hint_SHA1Failure},
                             {form.img_ResultSHA256, hint_SHA256None, hint_SHA256Success, hint_SHA256Failure}};
    QString states;
    for (const TRowView& row : rows) states += QChar::fromLatin1(StateOf(form, row));
    return states;
}

// Cuts the checksum into groups with a blank after each, then trims the last blank: 32 digits by 8
// give four groups. The group size must be above zero or the loop never ends.
QString Grouped(const QString& checksum, int group) {
    QString grouped;
    for (int i = 0; i < checksum.size(); i += group) grouped += checksum.mid(i, group) + ' ';
    return grouped.trimmed();
}

// Raises every second character, starting with the first; digits stay as they are, so "a9993e"
// becomes "A9993e".
QString MixedCase(QString checksum) {
    for (int i = 0; i < checksum.size(); i += 2) checksum[i] = checksum[i].toUpper();
    return checksum;
}

}  // namespace

// Each test gets a new window whose file is already hashed, so a change to a comparison field can
// be checked at once, without waiting.
class TComparisonTest : public QObject {
    Q_OBJECT

    TScratch scratch_;
    QString file_;
    std::unique_ptr<TMainForm> form_;

private slots:
    void initTestCase() {
        file_ = scratch_.Write("abc.txt", kContent);
        // Checks the written-out constant against the reference before any test relies on it.
        QCOMPARE(ReferenceChecksums(kContent).sha256, kSHA256);
    }

    void init() {
        form_ = std::make_unique<TMainForm>(QStringList{"tessmoor", file_});
        QVERIFY(ShowAndWait(*form_));
        // Without this wait a test could compare while the fields are still empty and see grey.
        TRY_COMPARE(form_->edit_SHA256Checksum->text(), kSHA256);
    }

    void cleanup() { form_.reset(); }

    void states_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("md5");
        QTest::addColumn<QString>("sha1");
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no file, checksums pasted") << false << kMD5 << kSHA1 << kSHA256 << "nnn";
        QTest::newRow("file, nothing pasted") << true << "" << "" << "" << "nnn";
        QTest::newRow("exact") << true << kMD5 << kSHA1 << kSHA256 << "ggg";
        QTest::newRow("upper case") << true << kMD5.toUpper() << kSHA1.toUpper() << kSHA256.toUpper() << "ggg";
        QTest::newRow("mixed case") << true << MixedCase(kMD5) << MixedCase(kSHA1) << MixedCase(kSHA256) << "ggg";
        QTest::newRow("blanks between groups") << true << Grouped(kMD5, 8) << Grouped(kSHA1, 4)
                                               << Grouped(kSHA256, 2) << "ggg";
        QTest::newRow("leading and trailing blanks") << true << "  " + kMD5 << kSHA1 + " " << " " + kSHA256 + "  "
                                                     << "ggg";
        // Only ordinary blanks are overlooked. A tab, a no-break space or a line break turns the
        // row red, and a field of nothing but blanks counts as filled, so it is red rather than
        // grey.
        QTest::newRow("tab") << true << kMD5 + '\t' << "" << "" << "rnn";
        QTest::newRow("no-break space") << true << kMD5.left(8) + QChar(0x00A0) + kMD5.mid(8) << "" << "" << "rnn";
        QTest::newRow("line break") << true << "" << kSHA1 + '\n' << "" << "nrn";
        QTest::newRow("only blanks") << true << "   " << "" << "" << "rnn";
        // The whole length must match: the first 16 of the 32 MD5 digits are red, and so is a
        // complete checksum with one character added.
        QTest::newRow("prefix only") << true << kMD5.left(16) << kSHA1.left(20) << kSHA256.left(32) << "rrr";
        QTest::newRow("one character more") << true << kMD5 + '0' << kSHA1 + 'a' << kSHA256 + 'F' << "rrr";
        QTest::newRow("one digit wrong") << true << "8" + kMD5.mid(1) << kSHA1 << kSHA256 << "rgg";
        QTest::newRow("MD5 in the SHA-1 field") << true << "" << kMD5 << "" << "nrn";
        // U+FF10 looks like a zero but is another character, so it must not match '0'.
        QTest::newRow("fullwidth digits") << true << "" << "" << QString(kSHA256).replace('0', QChar(0xFF10))
                                          << "nnr";
    }

    void states() {
        QFETCH(bool, withFile);
        QFETCH(QString, md5);
        QFETCH(QString, sha1);
        QFETCH(QString, sha256);
        QFETCH(QString, expected);
        // The window starts with a file, so emptying the path is what takes its checksums away.
        if (!withFile) form_->SetPathText(QString());
        form_->edit_MD5Comparison->setText(md5);
        form_->edit_SHA1Comparison->setText(sha1);
        form_->edit_SHA256Comparison->setText(sha256);
        QCOMPARE(StatesOf(*form_), expected);
    }

    void anotherFileTurnsAMatchRedOrGrey() {
        form_->edit_MD5Comparison->setText(kMD5);
        QCOMPARE(StatesOf(*form_), QStringLiteral("gnn"));
        form_->SetPathText(scratch_.Write("other.txt", "other"));
        // Checked before the event loop runs again: the old match must be gone as soon as the path
        // changes, not when the new checksums arrive.
        QCOMPARE(StatesOf(*form_), QStringLiteral("nnn"));  // while the new file is hashed
        TRY_COMPARE(StatesOf(*form_), QStringLiteral("rnn"));
        form_->SetPathText(scratch_.Path("nothing-here"));
        QCOMPARE(StatesOf(*form_), QStringLiteral("nnn"));
    }

    void typingTurnsGreenWithTheLastCharacter() {
        // With 39 of 40 characters the row is red; the last one turns it green, and clearing the
        // field makes it grey.
        QTest::keyClicks(form_->edit_SHA1Comparison, kSHA1.chopped(1));
        QCOMPARE(StatesOf(*form_), QStringLiteral("nrn"));
        QTest::keyClicks(form_->edit_SHA1Comparison, kSHA1.right(1));
        QCOMPARE(StatesOf(*form_), QStringLiteral("ngn"));
        form_->edit_SHA1Comparison->clear();
        QCOMPARE(StatesOf(*form_), QStringLiteral("nnn"));
    }

    void everyRunSetsEveryHint() {
        form_->edit_MD5Comparison->setText(kMD5);
        const QString previous = std::exchange(hint_MD5Success, QStringLiteral("Richtig!"));
        // The edit concerns SHA-256 alone, yet the MD5 row must pick up its new hint, which shows
        // that one comparison refreshes the other rows too.
        form_->edit_SHA256Comparison->setText("x");  // another row's field
        QCOMPARE(form_->img_ResultMD5->toolTip(), QStringLiteral("Richtig!"));
        hint_MD5Success = previous;
    }

    void hintsThatLookLikeMarkupShowAsWritten() {
        const QString previous = std::exchange(hint_SHA1None, QStringLiteral("<b>none</b>"));
        // The field starts empty, so clearing it alone would change nothing; text has to go in
        // first for the grey hint to be set anew.
        form_->edit_SHA1Comparison->setText("x");
        form_->edit_SHA1Comparison->clear();
        const QString shown = form_->img_ResultSHA1->toolTip();
        // Restored before the check, because a failing QVERIFY leaves the function at once and
        // later tests would see the changed hint.
        hint_SHA1None = previous;
        QVERIFY(shown.contains("&lt;b&gt;none&lt;/b&gt;"));
    }
};

TESSMOOR_REGISTER_TEST(TComparisonTest);

}  // namespace tessmoor::tests

#include "ComparisonTest.moc"
