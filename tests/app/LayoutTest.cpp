// The main window as laid out: every control by name, kind, place, size, visibility, text and
// hint; the focus order; the window's own properties; its position on small screens.
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <cmath>
#include <cstdlib>

#include "Fixtures.h"
#include "app/MainUnit.h"
#include "app/WindowPlacement.h"

namespace tessmoor::tests {

namespace {

// The kind of control as the layout means it, told from the widget itself.
QString KindOf(const QWidget* widget) {
    // Images are QLabels too, and only the pixmap tells them apart. An image control that lost its
    // picture is reported as "label" and fails its row.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->pixmap().isNull() ? "label" : "image";
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->isReadOnly() ? "read-only edit" : "edit";
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return button->icon().isNull() ? "button" : "glyph button";
    if (qobject_cast<const QGroupBox*>(widget)) return "group box";
    if (qobject_cast<const QProgressBar*>(widget)) return "progress bar";
    // No row uses a class name as its kind, so an unexpected widget fails the comparison and the
    // message says what it is.
    return widget->metaObject()->className();
}

// Where each group box's client area (500 × 118) begins inside the box (504 × 136): within the
// frame of 2 pixels at the sides and below the band that carries the caption.
const QPoint kClientOrigin(2, 16);
// The box less its frame and caption band: 504 - 2 - 2 = 500 wide and 136 - 16 - 2 = 118 high.
const QSize kClientSize(500, 118);

// The window coordinates of a control placed at `place` in `parent`'s client area, the boxes
// standing where the layout puts them.
QRect InWindow(const QString& parent, QRect place) {
    // edit_MD5Checksum at (48, 24) in its box is thus expected at (48 + 16 + 2, 24 + 56 + 16) =
    // (66, 96) in the window. The offsets (16, 56) and (16, 200) repeat the places of the two
    // boxes in the rows below and must change with them.
    if (parent == "grb_Checksums") return place.translated(QPoint(16, 56) + kClientOrigin);
    if (parent == "grb_Comparison") return place.translated(QPoint(16, 200) + kClientOrigin);
    return place;
}

// Images give an empty text because a label holds either a pixmap or text. A progress bar falls
// through to the empty result, whatever it displays.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    return {};
}

}  // namespace

// Checks the real form against literal numbers and texts, so a deliberate change to the layout has
// to be made here as well. Each test builds its own form, so nothing carries over between tests.
// The table of controls is the main part: its rows are checked one by one, and another test counts
// the named controls so that none can be added without a row.
class TLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void everyControl_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");  // in the parent's client area
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");

        const QString form = "TMainForm";
        const QString checksums = "grb_Checksums";
        const QString comparison = "grb_Comparison";
        const QString selectHint = "Please select a file to get the checksum";
        // The row's name is also the object name by which the test finds the control, so it must
        // match exactly.
        const auto row = [](const char* name, const char* kind, const QString& parent, QRect geometry, bool visible,
                            const QString& text, const QString& hint) {
            QTest::newRow(name) << QString(kind) << parent << geometry << visible << text << hint;
        };
        // For labels the width is the least one allowed, not an exact one.
        row("lbl_File", "label", form, {24, 24, 16, 13}, true, "File", "");
        row("edit_File", "edit", form, {64, 20, 408, 21}, true, "", "Use Button next to this field to select a file");
        row("bbtn_FileOpen", "glyph button", form, {480, 16, 27, 25}, true, "", "Select File");
        row("grb_Comparison", "group box", form, {16, 200, 504, 136}, true, "Comparison", "");
        row("bbtn_About", "glyph button", form, {16, 344, 75, 25}, true, "About", "Credits and Information to Tessmoor");
        row("bbtn_Close", "glyph button", form, {432, 344, 75, 25}, true, "&Close", "Close Tessmoor");
        row("grb_Checksums", "group box", form, {16, 56, 504, 136}, true, "Checksums", "");
        row("bbtn_Calculate", "glyph button", form, {200, 344, 75, 25}, false, "Calculate",
            "Please press button to get the checksum");
        // These three stay hidden: they hold the pictures that the result images show copies of.
        row("img_button_green", "image", form, {96, 344, 20, 20}, false, "", "");
        row("img_button_red", "image", form, {112, 344, 20, 20}, false, "", "");
        row("img_button_grey", "image", form, {128, 344, 20, 20}, false, "", "");
        row("lbl_MD5Checksum", "label", checksums, {8, 28, 21, 13}, true, "MD5", "");
        row("edit_MD5Checksum", "read-only edit", checksums, {48, 24, 444, 21}, true, "", selectHint);
        row("lbl_SHA1Checksum", "label", checksums, {8, 56, 26, 13}, true, "SHA1", "");
        row("edit_SHA1Checksum", "read-only edit", checksums, {48, 52, 444, 21}, true, "", selectHint);
        row("lbl_SHA256Checksum", "label", checksums, {8, 84, 38, 13}, true, "SHA256", "");
        row("edit_SHA256Checksum", "read-only edit", checksums, {48, 80, 444, 21}, true, "", selectHint);
        row("lbl_MD5Comparison", "label", comparison, {8, 28, 21, 13}, true, "MD5", "");
        row("edit_MD5Comparison", "edit", comparison, {48, 24, 417, 21}, true, "", "Paste MD5 checksum to compare");
        row("img_ResultMD5", "image", comparison, {472, 24, 20, 20}, true, "", "No MD5 checksum to compare");
        row("lbl_SHA1Comparison", "label", comparison, {8, 60, 26, 13}, true, "SHA1", "");
        // The comparison rows are not uniform: this field is 416 wide and its neighbours 417, and
        // the SHA256 picture below sits at 89 beside a field at 88. Geometry is compared exactly,
        // so evening out the numbers here would fail.
        row("edit_SHA1Comparison", "edit", comparison, {48, 56, 416, 21}, true, "", "Paste SHA1 checksum to compare");
        row("img_ResultSHA1", "image", comparison, {472, 56, 20, 20}, true, "", "No SHA1 checksum to compare");
        row("lbl_SHA256Comparison", "label", comparison, {8, 92, 38, 13}, true, "SHA256", "");
        row("edit_SHA256Comparison", "edit", comparison, {48, 88, 417, 21}, true, "",
            "Paste SHA256 checksum to compare");
        row("img_ResultSHA256", "image", comparison, {472, 89, 20, 20}, true, "", "No SHA256 checksum to compare");
        // Shown between About and Close while a long calculation runs.
        row("pbar_Calculation", "progress bar", form, {104, 348, 316, 17}, false, "", "");
    }

    void everyControl() {
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        QFETCH(QString, hint);

        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        // The search goes through all levels, so controls inside the group boxes are found from
        // the form. The parent is checked separately below.
        const auto* widget = form.findChild<QWidget*>(QTest::currentDataTag());
        QVERIFY(widget != nullptr);
        QCOMPARE(KindOf(widget), kind);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        const QRect expected = InWindow(parent, geometry);
        // Mapping to the form takes in the position of the group box, so a box out of place also
        // fails the rows of the controls inside it.
        const QRect actual(widget->mapTo(&form, QPoint(0, 0)), widget->size());
        if (kind == "label") {
            // Labels grow to their text, whose width differs by a pixel between font rasterisers,
            // and by up to three between Windows' Tahoma and Wine's ("File": 16 and 19 pixels).
            QCOMPARE(actual.topLeft(), expected.topLeft());
            QCOMPARE(widget->height(), geometry.height());
            // For lbl_File, 16 wide in its row, widths from 16 to 19 pass.
            QVERIFY2(widget->width() >= geometry.width() && widget->width() <= geometry.width() + 3,
                     qPrintable(QString::number(widget->width())));
            // Being within the tolerance is not enough: a label narrower than its size hint would
            // cut off its text.
            QVERIFY(widget->width() >= widget->sizeHint().width());
        } else {
            QCOMPARE(actual, expected);
        }
        // Asks whether the control would show along with the form, so the answer depends on hiding
        // inside the form and not on the state of the window itself.
        QCOMPARE(widget->isVisibleTo(&form), visible);
        QCOMPARE(TextOf(widget), text);
        QCOMPARE(widget->toolTip(), hint);
        // This is the family asked for, which holds even where the font is not installed. The font
        // really used is looked at in windowProperties.
        QCOMPARE(widget->font().family(), QStringLiteral("Tahoma"));
        // Matches "button" as well as "glyph button", so a button that lost its icon would still
        // be held to the hand cursor.
        if (kind.contains("button")) QCOMPARE(widget->cursor().shape(), Qt::PointingHandCursor);
        if (kind == "read-only edit") {
            QCOMPARE(widget->cursor().shape(), Qt::ForbiddenCursor);
            // Read-only fields take a shade from the form's palette instead of a fixed colour, so
            // the check holds under any colour scheme.
            QCOMPARE(widget->palette().color(QPalette::Base), form.palette().color(QPalette::Midlight));
        }
    }

    void groupBoxControlsLieInTheClientArea() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        for (const QGroupBox* box : {form.grb_Checksums, form.grb_Comparison}) {
            // The client area leaves the same 2-pixel frame at the left, right and bottom.
            QCOMPARE(box->width() - kClientSize.width(), 2 * kClientOrigin.x());
            // The height loses the caption band at the top and the frame at the bottom: 136 - 118
            // = 16 + 2.
            QCOMPARE(box->height() - kClientSize.height(), kClientOrigin.y() + kClientOrigin.x());
            const QRect client(kClientOrigin, kClientSize);
            // Direct children only, because geometry() is relative to the parent and `client` is
            // given in the box's own coordinates.
            for (const QWidget* control : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
            // The caption band ends above the first row, in whatever font the caption is drawn.
            QStyleOptionGroupBox option;
            // The style works out the caption's rectangle from this option alone, so it needs the
            // title and the parts to lay out as well as the widget's state and font.
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            // The first row starts 24 below the client area's top, so the caption must end above
            // 16 + 24 = 40.
            QVERIFY2(caption.bottom() < kClientOrigin.y() + 24, qPrintable(QString::number(caption.bottom())));
        }
    }

    void noOtherControls() {
        TMainForm form({"tessmoor"});
        int controls = 0;
        // Unnamed children and those named "qt_..." are helpers that Qt creates inside its own
        // widgets.
        for (const QWidget* child : form.findChildren<QWidget*>())
            if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_")) ++controls;
        // A new named control needs a row in everyControl_data and a higher count here.
        QCOMPARE(controls, 27);  // the rows above
    }

    void tabVisitsTheFieldsInLayoutOrder() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        // Key focus exists only in an active window. Without the wait, focusWidget() could be null
        // in the loop below.
        form.activateWindow();
        QVERIFY(test::WaitForWindowActive(&form));
        form.edit_File->setFocus();

        // The ten stops close the circle: starting from edit_File, the last Tab must come back to
        // it. The read-only fields come after Close, with SHA1 ahead of MD5, and the hidden
        // bbtn_Calculate is no stop.
        const QStringList expected = {"bbtn_FileOpen",     "edit_MD5Comparison", "edit_SHA1Comparison",
                                      "edit_SHA256Comparison", "bbtn_About",     "bbtn_Close",
                                      "edit_SHA1Checksum", "edit_MD5Checksum",   "edit_SHA256Checksum",
                                      "edit_File"};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            // Each key goes to the widget that has the focus by then, so one wrong stop shifts the
            // rest of the list as well.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void windowProperties() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessmoor"));
        QCOMPARE(form.size(), QSize(525, 381));
        // Equal limits leave no room for resizing, which is how the fixed border shows on any
        // platform.
        QCOMPARE(form.minimumSize(), form.maximumSize());  // a fixed border
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.acceptDrops());
        TRY_VERIFY(!form.windowIcon().isNull());  // it comes just after the first frame
        QCOMPARE(form.font().pointSize(), 8);
        // QFontInfo names the font that is really used, so it can only be Tahoma where one is
        // installed. The file stands for that, and elsewhere the check is left out.
        if (QFile::exists("/usr/share/wine/fonts/tahoma.ttf"))
            QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("Tahoma"));
    }

    void pictures() {
        TMainForm form({"tessmoor"});
        // Three different indicators, and every result starts grey.
        const QImage green = form.img_button_green->pixmap().toImage();
        const QImage red = form.img_button_red->pixmap().toImage();
        const QImage grey = form.img_button_grey->pixmap().toImage();
        // A missing picture would differ from the two others and pass the next line, so null
        // images are ruled out first.
        QVERIFY(!green.isNull() && !red.isNull() && !grey.isNull());
        QVERIFY(green != red && red != grey && green != grey);
        // Measured without the screen's scale: at 200 % the pixmap may have 40 × 40 pixels and
        // still count as 20 × 20.
        QCOMPARE(form.img_button_grey->pixmap().deviceIndependentSize(), QSizeF(20, 20));
        // The form is never shown here, so the grey pictures must be in place once it is
        // constructed.
        for (const QLabel* result : {form.img_ResultMD5, form.img_ResultSHA1, form.img_ResultSHA256})
            QVERIFY(ShowsPictureOf(result, form.img_button_grey));
    }

    // The frame keeps its size and only its top left corner moves, by no more than it takes to lie
    // inside the area.
    void placeInside_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect fullHd(0, 0, 1920, 1040);
        const QRect laptop(0, 0, 1366, 728);  // 1366 × 768 less the task bar
        QTest::newRow("fits: kept") << QRect(1129, 365, 533, 410) << fullHd << QPoint(1129, 365);
        // The right edge would be at 1129 + 533 = 1662, past 1366, so x becomes 1366 - 533 = 833.
        // Likewise 365 + 410 = 775 is past 728, so y becomes 728 - 410 = 318.
        QTest::newRow("laptop: moved left and up") << QRect(1129, 365, 533, 410) << laptop << QPoint(833, 318);
        QTest::newRow("off to the left and top") << QRect(-50, -20, 533, 410) << laptop << QPoint(0, 0);
        // The area need not start at zero: x rises to its left edge, 1920, while y stays, since
        // 365 + 410 = 775 is within 984.
        QTest::newRow("second screen's area") << QRect(1129, 365, 533, 410) << QRect(1920, 0, 1280, 984)
                                              << QPoint(1920, 365);
        // Nothing fits here, and the top left corner wins. Aligning to the right edge would give
        // 800 - 900 = -100 and put the start of the window out of reach.
        QTest::newRow("larger than the area") << QRect(10, 10, 900, 700) << QRect(0, 0, 800, 560) << QPoint(0, 0);
    }

    void placeInside() {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(PlaceInside(frame, area), expected);
    }

    void storedPositionKeptInsideTheScreen() {
        TMainForm form({"tessmoor"});
        QVERIFY(ShowAndWait(form));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Placed by its frame. Wine, without a window manager, settles the frame a pixel narrower
        // than the window on each side after the placement: that much off is right there.
        const QRect frame = form.frameGeometry();
        // The expected corner is computed from the real frame, whose size depends on the platform,
        // so the test works on any screen size.
        const QPoint ideal = PlaceInside(QRect(QPoint(1129, 365), frame.size()), area);
        // At a fractional scale (144 dpi) the window keeps a point more room on each side, and
        // the frame's width is rounded to whole points.
        const bool fractional = form.devicePixelRatioF() != std::floor(form.devicePixelRatioF());
        // The difference in width covers both sides of the frame. With a frame of 533 around a
        // window of 525, the slack is 8, or 12 at a fractional scale.
        const int slack = std::abs(frame.width() - form.width()) + (fractional ? 4 : 0);
        const QString where = QStringLiteral("at %1,%2, not %3,%4").arg(frame.x()).arg(frame.y()).arg(ideal.x()).arg(ideal.y());
        // The horizontal and vertical deviations are added up and share the one allowance.
        QVERIFY2((frame.topLeft() - ideal).manhattanLength() <= slack, qPrintable(where));
        // No slack applies here: the whole frame has to lie within the area, even if it is
        // slightly off the ideal place.
        QVERIFY(area.contains(form.frameGeometry()));
    }
};

// The class name becomes the key under which main finds this test.
TESSMOOR_REGISTER_TEST(TLayoutTest);

}  // namespace tessmoor::tests

#include "LayoutTest.moc"
