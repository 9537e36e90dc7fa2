// A long session: a hundred files one after the other, each with its checksums. Run under the
// leak checker, it shows that nothing of a calculation outlives it.
#include <QSignalSpy>
#include <QTest>

#include "Window.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"

namespace tessmoor::tests {

class TSessionTest : public QObject {
    Q_OBJECT

    TScratch scratch_;

private slots:
    void aHundredFilesOneAfterTheOther() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        QSignalSpy ended(&form, &TMainForm::CalculationEnded);
        const QByteArray pattern = PatternContent(600 * 1024);
        for (int i = 0; i < 100; ++i) {
            // Sizes from nothing to beyond the size where several threads hash one file.
            const QByteArray content = pattern.left(i * 6000 + i % 7);
            const QString path = scratch_.Write(QStringLiteral("file-%1.bin").arg(i), content);
            form.SetPathText(path);
            TRY_COMPARE(ended.count(), i + 1);
            const TReference expected = ReferenceChecksums(content);
            QCOMPARE(form.edit_MD5Checksum->text(), expected.md5);
            QCOMPARE(form.edit_SHA1Checksum->text(), expected.sha1);
            QCOMPARE(form.edit_SHA256Checksum->text(), expected.sha256);
        }
        QCOMPARE(TDialogs::TakeShownTexts(), QStringList());
    }
};

TESSMOOR_REGISTER_TEST(TSessionTest);

}  // namespace tessmoor::tests

#include "SessionTest.moc"
