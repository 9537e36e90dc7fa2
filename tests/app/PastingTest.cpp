// Single-line fields take the first line of a pasted or dropped text, however it arrives, as the
// system's edit control does; the comparison itself still sees every other character.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "Fixtures.h"
#include "app/MainUnit.h"
#include "app/SingleLineFields.h"

namespace tessmoor::tests {

namespace {

// MD5 of the three bytes "abc", which pastedChecksum writes to its file; the window has to show
// this value before a paste is compared with it.
const QString kMD5OfAbc = "900150983cd24fb0d6963f7d28e17f72";

// Passes through the test table as an int column and is cast back with TWay(way).
enum class TWay { CtrlV, ShiftInsert, ContextMenu, TextDrop };

// Drags a text from another program onto the field and drops it there.
bool DropText(TMainForm& form, QLineEdit* field, const QString& text) {
    // All three events point to this one object. sendEvent returns only after delivery, so it may
    // live on the stack.
    QMimeData data;
    data.setText(text);
    const QPoint at = field->mapTo(&form, field->rect().center());
    // Null until the form has a native window, so the form must be shown before a drop is
    // simulated.
    QWindow* window = form.windowHandle();
    // The events go to the window rather than the field, so Qt itself finds the widget under the
    // point. Enter and move must come first: they set the drag target to which the drop is then
    // delivered.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // Both actions are offered, but the field has to settle on copy; a move would tell the source
    // program to remove its own text.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// Chooses Paste in the field's context menu, as a user does with the mouse.
bool PasteFromContextMenu(QLineEdit* field) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, field->rect().center(), field->mapToGlobal(field->rect().center()));
    QCoreApplication::sendEvent(field, &request);
    // The line edit opens its menu without blocking, so the menu is already the active popup when
    // sendEvent returns.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return false;
    const QList<QAction*> entries = menu->actions();
    // Compares only the start, since the entry's text may go on with a tab and the shortcut.
    const auto paste = std::find_if(entries.begin(), entries.end(),
                                    [](const QAction* entry) { return entry->text().startsWith("&Paste"); });
    if (paste == entries.end() || !(*paste)->isEnabled()) return false;
    (*paste)->trigger();
    // trigger() runs the action but leaves the popup open, where it would go on taking the input.
    menu->close();
    return true;
}

// Needs a shown form. False means that the menu or the drop failed; the two key ways report true
// regardless, so callers must check the field's text.
bool Insert(TMainForm& form, QLineEdit* field, TWay way, const QString& text) {
    // Has to precede the context menu, whose Paste entry is disabled while the clipboard holds no
    // text.
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    switch (way) {
        case TWay::CtrlV: QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); return true;
        case TWay::ShiftInsert: QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier); return true;
        case TWay::ContextMenu: return PasteFromContextMenu(field);
        case TWay::TextDrop: return DropText(form, field, text);
    }
    return false;
}

}  // namespace

class TPastingTest : public QObject {
    Q_OBJECT

    TScratch scratch_;

private slots:
    void firstLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no break") << "a b\tc" << "a b\tc";
        QTest::newRow("CR LF at the end") << "abc\r\n" << "abc";
        QTest::newRow("LF at the end") << "abc\n" << "abc";
        QTest::newRow("lone CR inside") << "abc\rdef" << "abc";
        QTest::newRow("several lines") << "abc\ndef\r\nghi" << "abc";
        // The first line is the one before the first break, even when it is empty; later text does
        // not move up.
        QTest::newRow("break first") << "\r\nabc" << "";
        QTest::newRow("blanks kept before the break") << "  abc  \n" << "  abc  ";
        QTest::newRow("no-break space and tab kept") << "abc\u00A0\t\n" << "abc\u00A0\t";
    }
    void firstLine() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FirstLine(text), expected);
    }

    // Every way into every single-line field takes the first line only.
    void everyWayTakesTheFirstLine_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("way");
        // These are object names, looked up with findChild; four fields by four ways give 16 rows.
        for (const char* field : {"edit_File", "edit_MD5Comparison", "edit_SHA1Comparison", "edit_SHA256Comparison"}) {
            QTest::addRow("%s, Ctrl+V", field) << field << int(TWay::CtrlV);
            QTest::addRow("%s, Shift+Insert", field) << field << int(TWay::ShiftInsert);
            QTest::addRow("%s, context menu", field) << field << int(TWay::ContextMenu);
            QTest::addRow("%s, dropped text", field) << field << int(TWay::TextDrop);
        }
    }
    void everyWayTakesTheFirstLine() {
        QFETCH(QString, field);
        QFETCH(int, way);
        // A new form for each row, so the field starts empty and a single undo must lead back to
        // empty text.
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        auto* edit = form.findChild<QLineEdit*>(field);
        QVERIFY(Insert(form, edit, TWay(way), "first line\r\nsecond line\r\n"));
        QCOMPARE(edit->text(), QStringLiteral("first line"));
        // Undone in one step, like any other paste.
        edit->undo();
        QCOMPARE(edit->text(), QString());
    }

    void pasteReplacesTheSelectionAndKeepsTheRest() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        form.edit_MD5Comparison->setText("0123456789");
        // Selects "2345". The paste is cut to "ab", which gives "01" + "ab" + "6789".
        form.edit_MD5Comparison->setSelection(2, 4);
        QVERIFY(Insert(form, form.edit_MD5Comparison, TWay::CtrlV, "ab\ncd"));
        QCOMPARE(form.edit_MD5Comparison->text(), QStringLiteral("01ab6789"));
    }

    // A checksum copied with its line end matches; other characters still count.
    void pastedChecksum_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("matches");
        QTest::newRow("with CR LF") << kMD5OfAbc + "\r\n" << true;
        QTest::newRow("with LF and a file name on the next line") << kMD5OfAbc + "\nabc.txt\n" << true;
        // Only the CR is cut off here; the blanks and upper case stay in the field, and the
        // comparison has to overlook them.
        QTest::newRow("upper case, blanks, CR") << "  " + kMD5OfAbc.toUpper() + " \r" << true;
        // The cut removes the break but not the tab before it, so the field holds 33 characters
        // and must not match.
        QTest::newRow("with a tab before the break") << kMD5OfAbc + "\t\r\n" << false;
        QTest::newRow("with a no-break space") << kMD5OfAbc + "\u00A0" << false;
    }
    void pastedChecksum() {
        QFETCH(QString, clipboard);
        QFETCH(bool, matches);
        TMainForm form({"tessmoor", scratch_.Write("abc.txt", "abc")});
        QVERIFY(ShowAndWait(form));
        // The checksum arrives some time after the window is shown; waiting for it means that the
        // picture below is judged against a finished value.
        TRY_COMPARE(form.edit_MD5Checksum->text(), kMD5OfAbc);
        QVERIFY(Insert(form, form.edit_MD5Comparison, TWay::CtrlV, clipboard));
        QVERIFY(ShowsPictureOf(form.img_ResultMD5, matches ? form.img_button_green : form.img_button_red));
    }

    // Text set by the program (a path from the command line, a dropped file) is kept whole:
    // a file name may hold a line break.
    void textSetByTheProgramKeepsItsLineBreaks() {
#ifdef Q_OS_WIN
        QSKIP("Windows file names hold no line break");
#endif
        const QString path = scratch_.Write("two\nlines.txt", "abc");
        TMainForm form({"tessmoor", path});
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.edit_File->text(), path);
        // Shows that the path still names the file: cut at the break, it would end in "two" and
        // yield no such checksum.
        TRY_COMPARE(form.edit_MD5Checksum->text(), kMD5OfAbc);
    }
};

TESSMOOR_REGISTER_TEST(TPastingTest);

}  // namespace tessmoor::tests

#include "PastingTest.moc"
