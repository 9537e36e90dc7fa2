// The About window driven through its real widgets, with a stand-in main window.
#include "about/Addresses.h"
#include "about/Help.h"
#include "about/LinkLabel.h"
#include "about/UrlOpener.h"
#include "Deadlines.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>  // SW_SHOWNORMAL, GetSysColor
#endif

namespace tessmoor {

namespace {

// The contrast of two colours as the Web Content Accessibility Guidelines define it.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        // Undoes the sRGB curve of one channel, given from 0 to 1: a straight line near black, a
        // power above it.
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        // The weights add up to 1, so white has a luminance of 1 and black of 0.
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White and
    // black give 1.05 / 0.05 = 21, two equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// Qt Test runs init and cleanup around each test and each row of its data, so a changed text, hint
// or focus does not reach the next one. The application's palette is shared by the whole process;
// a test that changes it has to put it back.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Builds a main window with one input field and the About form, and shows only the main
    // window. A test that needs the form on screen calls ShowInFront itself.
    void init() {
        mainWindow_ = std::make_unique<QWidget>();
        mainWindow_->setGeometry(300, 200, 525, 381);
        path_ = new QLineEdit(mainWindow_.get());
        about_ = new TAboutForm(mainWindow_.get());
        mainWindow_->show();
        // The main window has to be on screen first, since isCentredOnTheMainWindow measures
        // against its frame.
        QVERIFY(test::WaitForWindowExposed(mainWindow_.get()));
    }
    // Deleting the main window deletes its child widgets too, so the raw pointers are stale until
    // the next init sets them.
    void cleanup() { mainWindow_.reset(); }

    // Each row is named after the object name that findChild looks up. The rectangles are x, y,
    // width and height in the About window.
    void hasTheLayoutOfItsControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("lbl_ProductName") << "lbl_ProductName" << "QLabel" << QRect(16, 16, 109, 13);
        QTest::newRow("lbl_developed") << "lbl_developed" << "QLabel" << QRect(128, 16, 91, 13);
        QTest::newRow("lbl_Orrinvale") << "lbl_Orrinvale" << "QLabel" << QRect(16, 40, 124, 26);
        QTest::newRow("lbl_AdditionalProducts") << "lbl_AdditionalProducts" << "QLabel" << QRect(16, 80, 131, 13);
        QTest::newRow("lbl_Homepage") << "lbl_Homepage" << "tessmoor::TLinkLabel" << QRect(16, 96, 122, 13);
        QTest::newRow("lbl_Contact") << "lbl_Contact" << "QLabel" << QRect(16, 120, 103, 13);
        QTest::newRow("lbl_Email") << "lbl_Email" << "tessmoor::TLinkLabel" << QRect(16, 136, 113, 13);
        QTest::newRow("mmo_Credits") << "mmo_Credits" << "QPlainTextEdit" << QRect(16, 160, 225, 73);
        QTest::newRow("bbtn_Close") << "bbtn_Close" << "QPushButton" << QRect(82, 240, 89, 25);
    }
    void hasTheLayoutOfItsControls() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        const QWidget* control = about_->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // className gives the most derived class that has a meta-object, so a link replaced by a
        // plain QLabel fails here even if it looks the same.
        QCOMPARE(control->metaObject()->className(), kind);
        QCOMPARE(control->geometry(), geometry);
    }

    void isAFixedWindowWithItsTextsAndLooks() {
        // The global pointer has to name the form that init has just built, not one from an
        // earlier test, and that before any ShowInFront.
        QCOMPARE(AboutForm, about_);
        QCOMPARE(about_->size(), QSize(254, 274));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(about_->minimumSize(), about_->maximumSize());
        QVERIFY(about_->isWindow());
        QVERIFY(!(about_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(about_->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(about_->windowTitle(), "About Tessmoor");
        QCOMPARE(about_->font().pixelSize(), 11);

        QCOMPARE(about_->lbl_ProductName->text(), "Tessmoor");
        QVERIFY(about_->lbl_ProductName->font().bold());
        QCOMPARE(about_->lbl_Orrinvale->text(), "Orrinvale");
        // Reads the family that the font asks for, not the one found on the system, so the check
        // passes where that font is not installed. value(0) gives an empty string if no family is
        // set.
        QCOMPARE(about_->lbl_Orrinvale->font().families().value(0), "Trebuchet MS");
        QCOMPARE(about_->lbl_Orrinvale->font().pixelSize(), 20);

        QCOMPARE(about_->lbl_Homepage->text(), kHomepageAddress);
        QCOMPARE(about_->lbl_Email->text(), kSupportAddress);
        for (const TLinkLabel* link : {about_->lbl_Homepage, about_->lbl_Email}) {
            // Plain blue is right only on a light window, so this relies on the test running under
            // a light palette; linksAreLegibleOnAnyBackground covers the others.
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QVERIFY(link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(about_->lbl_Homepage->toolTip(), "Developer's Homepage");
        QCOMPARE(about_->lbl_Email->toolTip(), "Contact the developer");

        QCOMPARE(about_->mmo_Credits->frameShape(), QFrame::NoFrame);
        QCOMPARE(about_->mmo_Credits->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(about_->mmo_Credits->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(about_->mmo_Credits->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The memo can be edited on purpose; enterInTheMemoKeepsTheWindow and
        // closeHidesAndKeepsTheContent type into it.
        QVERIFY(!about_->mmo_Credits->isReadOnly());
        // One block is one paragraph, however it wraps. enterInTheMemoKeepsTheWindow counts on
        // from these 5.
        QCOMPARE(about_->mmo_Credits->blockCount(), 5);
        // The memo lies on the window in the colour of a menu bar: the system's own on Windows.
#ifdef Q_OS_WIN
        const COLORREF menuBar = GetSysColor(COLOR_MENUBAR);
        // A COLORREF holds red in its lowest byte, the reverse of QRgb, so the channels are taken
        // out one by one.
        const QColor memoColour(GetRValue(menuBar), GetGValue(menuBar), GetBValue(menuBar));
#else
        const QColor memoColour = about_->palette().color(QPalette::Window);
#endif
        QCOMPARE(about_->mmo_Credits->palette().color(QPalette::Base), memoColour);

        QCOMPARE(about_->bbtn_Close->text(), "Close");
        QCOMPARE(about_->bbtn_Close->toolTip(), "Close this window");
        QVERIFY(!about_->bbtn_Close->icon().isNull());
        QCOMPARE(about_->bbtn_Close->cursor().shape(), Qt::PointingHandCursor);
    }

    // The links stay legible whatever the system's colours: the blue where it stands out enough
    // from the window (a contrast of 4.5:1), else the theme's own link colour where that does,
    // else a lighter or darker blue.
    void linksAreLegibleOnAnyBackground_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("link");      // the palette's own
        QTest::addColumn<QColor>("expected");  // nothing: any legible colour
        // Blue has a contrast of about 7.5:1 with this window, so it stays.
        QTest::newRow("light") << QColor("#f0f0f0") << QColor("#0000ff") << QColor("#0000ff");
        // Blue would reach only about 1.9:1 here, while this link colour reaches about 5.3:1 and
        // is taken as it is.
        QTest::newRow("dark, with a legible link colour") << QColor("#222020") << QColor("#1d99f3") << QColor("#1d99f3");
        // Neither the blue nor the palette's link colour is legible here, so another one has to be
        // found.
        QTest::newRow("dark, with a blue link colour") << QColor("#222020") << QColor("#0000ff") << QColor();
        // The tightest case: white reaches about 4.54:1 on this grey and black about 4.62:1, so
        // only colours close to either end pass.
        QTest::newRow("mid grey") << QColor("#767676") << QColor("#0000ff") << QColor();
        QTest::newRow("dark blue") << QColor("#000080") << QColor("#0000ff") << QColor();
    }
    void linksAreLegibleOnAnyBackground() {
        QFETCH(QColor, window);
        QFETCH(QColor, link);
        QFETCH(QColor, expected);
        // Kept to be put back below, because the palette belongs to the application and not to
        // this test's windows.
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        palette.setColor(QPalette::Window, window);
        // Gives the made-up theme a fitting text colour. Lightness runs from 0 to 255; the mid
        // grey has 118 and so gets white.
        palette.setColor(QPalette::WindowText, window.lightness() < 128 ? Qt::white : Qt::black);
        palette.setColor(QPalette::Link, link);
        QApplication::setPalette(palette);
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        // The new palette reaches the labels through events, so this waits for it before the
        // colours are read.
        TRY_COMPARE(about_->lbl_Email->palette().color(QPalette::Window), window);
        for (const TLinkLabel* label : {about_->lbl_Homepage, about_->lbl_Email}) {
            const QColor shown = label->palette().color(QPalette::WindowText);
            QCOMPARE(label->palette().color(QPalette::Window), window);
            // An invalid colour in the row means that only the contrast below counts.
            if (expected.isValid()) QCOMPARE(shown, expected);
            QVERIFY2(Contrast(shown, window) >= 4.5, qPrintable(shown.name() + " on " + window.name()));
        }
        QApplication::setPalette(before);  // the change reaches the windows as an event
        // Waits until the links are blue again, which also shows that the colour is chosen afresh
        // at each change and not just once.
        TRY_COMPARE(about_->lbl_Homepage->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }

    // A translated caption of any length keeps every label inside the window and off the other
    // controls, also when the texts change after a first showing; one cut short shows its whole
    // text as its hint, except a link, which keeps its own.
    void labelsKeepToTheirPlaces_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("cut");
        // One unbroken run of wide letters, which no label can hold and which has no blank to wrap
        // at.
        QTest::newRow("2000 characters") << QString(2000, u'W') << false << true;
        QTest::newRow("2000 characters, after a first showing") << QString(2000, u'W') << true << true;
        QTest::newRow("words that fit") << "Kontakt" << false << false;
    }
    void labelsKeepToTheirPlaces() {
        QFETCH(QString, caption);
        QFETCH(bool, shownBefore);
        QFETCH(bool, cut);
        // Shows and closes the form before the texts change, so that fitting the labels only at
        // the first showing would fail.
        if (shownBefore) {
            about_->ShowInFront();
            QVERIFY(test::WaitForWindowExposed(about_));
            about_->close();
        }
        const QList<QLabel*> labels = about_->findChildren<QLabel*>();
        // Five plain labels and the two links, which findChildren returns as well because they
        // derive from QLabel. A new label has to be added to the checks below.
        QCOMPARE(labels.size(), 7);
        // Taken before the captions change, to compare with afterwards.
        const QString homepageHint = about_->lbl_Homepage->toolTip();
        const QString emailHint = about_->lbl_Email->toolTip();
        for (QLabel* label : labels) {
            label->setText(caption);
            // Only ever widens: a label keeps its width if the caption needs less. With 2000
            // letters it reaches far beyond the window, and ShowInFront has to bring it back.
            label->resize(std::max(label->width(), label->sizeHint().width()), label->height());  // as a translation does
        }
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));

        for (const QLabel* label : labels) {
            const QByteArray name = label->objectName().toUtf8();
            QCOMPARE(label->text(), caption);
            QVERIFY2(about_->rect().contains(label->geometry()), name);
            // Direct children only, since the memo has widgets of its own inside it, whose
            // geometry is relative to the memo.
            for (const QWidget* other : about_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != label)
                    QVERIFY2(!label->geometry().intersects(other->geometry()), name + " and " + other->objectName().toUtf8());
            // Checks both ways: a long caption has to be narrower than it needs, and a short one
            // must not lose any width.
            QCOMPARE(label->width() < label->sizeHint().width(), cut);
        }
        QCOMPARE(about_->lbl_Homepage->toolTip(), homepageHint);
        QCOMPARE(about_->lbl_Email->toolTip(), emailHint);
        // The plain labels have no hint of their own, so one whose text fits has to have an empty
        // hint.
        for (const QLabel* label : {about_->lbl_ProductName, about_->lbl_developed, about_->lbl_Orrinvale,
                                    about_->lbl_AdditionalProducts, about_->lbl_Contact})
            QCOMPARE(label->toolTip(), cut ? caption : QString());
    }

    // The close button keeps its place and draws a caption too long for it cut short.
    void aLongCloseCaptionIsCutShortWithinTheButton() {
        const QString caption(2000, u'W');
        about_->bbtn_Close->setText(caption);
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        // The same rectangle as in the layout table: the long caption must not widen the button.
        QCOMPARE(about_->bbtn_Close->geometry(), QRect(82, 240, 89, 25));
        // The property keeps the whole caption; only the drawing of it is shortened.
        QCOMPARE(about_->bbtn_Close->text(), caption);
        // Paints one control into an image of its own size and in a fixed format, without its
        // children, so that two such images can be compared.
        const auto ownPicture = [](QWidget* control) {
            QImage image(control->size(), QImage::Format_RGB32);
            control->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            return image;
        };
        // An ordinary button with the same caption, font, icon and size, which draws the caption
        // without shortening it. If the form's button did nothing special, the two images would be
        // equal.
        QPushButton whole(caption);
        whole.setFont(about_->bbtn_Close->font());
        whole.setIcon(about_->bbtn_Close->icon());
        whole.setIconSize(about_->bbtn_Close->iconSize());
        whole.resize(about_->bbtn_Close->size());
        QVERIFY(ownPicture(about_->bbtn_Close) != ownPicture(&whole));
    }

    // The Close button first, the memo second, then the two links, and round again.
    void focusStartsOnCloseAndTabsThroughTheMemoAndTheLinks() {
        about_->ShowInFront();
        TRY_COMPARE(QApplication::activeWindow(), about_);
        QCOMPARE(QApplication::focusWidget(), about_->bbtn_Close);
        // Begins with the memo because the loop presses Tab before it compares. Close stands at
        // the end to show that the round is complete.
        const QList<QWidget*> order{about_->mmo_Credits, about_->lbl_Homepage, about_->lbl_Email, about_->bbtn_Close};
        for (QWidget* next : order) {
            // The key goes to whichever control has the focus now. From the memo this also shows
            // that Tab moves on instead of typing a tab character.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Backwards from Close, the round leads to the last link.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), about_->lbl_Email);
    }

    // As in a dialog box: Enter presses the focused button, Escape closes the window, wherever
    // the focus is.
    void closesFromTheKeyboard_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter on Close") << "bbtn_Close" << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Qt has separate key codes for the main Enter key and the one on the keypad, so both are
        // tried.
        QTest::newRow("keypad Enter on Close") << "bbtn_Close" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space on Close") << "bbtn_Close" << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Escape on Close") << "bbtn_Close" << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Escape in the memo") << "mmo_Credits" << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Escape on a link") << "lbl_Email" << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    void closesFromTheKeyboard() {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TRecordedUrls opened;
        about_->ShowInFront();
        // Qt reports a focus widget only within the active window, so the activation has to come
        // before the focus checks.
        TRY_COMPARE(QApplication::activeWindow(), about_);
        auto* control = about_->findChild<QWidget*>(focused);
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // keyClick delivers the key before it returns, so the window has to be hidden already.
        QVERIFY(!about_->isVisible());
        // Escape on a link must close the window without following the link.
        QVERIFY(opened.addresses.isEmpty());
    }

    // Enter in the memo is a new line of it, not a press of Close.
    void enterInTheMemoKeepsTheWindow() {
        about_->ShowInFront();
        TRY_COMPARE(QApplication::activeWindow(), about_);
        about_->mmo_Credits->setFocus();
        QTest::keyClick(about_->mmo_Credits, Qt::Key_Return);
        QVERIFY(about_->isVisible());
        // The 5 paragraphs that the memo starts with and the new one.
        QCOMPARE(about_->mmo_Credits->blockCount(), 6);
    }

    void aFocusedLinkFollowsEnterAndSpace_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("address");
        QTest::newRow("homepage, Enter") << "lbl_Homepage" << int(Qt::Key_Return) << QString(kHomepageAddress);
        QTest::newRow("homepage, Space") << "lbl_Homepage" << int(Qt::Key_Space) << QString(kHomepageAddress);
        // The address differs from the label's text here: the label shows the plain mail address,
        // the link opens a mailto: address with a subject.
        QTest::newRow("e-mail, Enter") << "lbl_Email" << int(Qt::Key_Return) << QString(kSupportMailLink);
    }
    void aFocusedLinkFollowsEnterAndSpace() {
        QFETCH(QString, link);
        QFETCH(int, key);
        QFETCH(QString, address);
        TRecordedUrls opened;
        about_->ShowInFront();
        TRY_COMPARE(QApplication::activeWindow(), about_);
        auto* control = about_->findChild<TLinkLabel*>(link);
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key(key));
        // The whole list is compared, so one key press has to open one address and not two.
        QCOMPARE(opened.addresses, QStringList{address});
        // Enter on a link must not press the Close button as well.
        QVERIFY(about_->isVisible());
    }

    // A screen reader meets the links as links, named by their addresses, with an action that
    // follows them; and the memo by its name.
    void assistiveTechnologyMeetsLinksAndANamedMemo() {
        TRecordedUrls opened;
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        QStringList followed;
        for (TLinkLabel* link : {about_->lbl_Homepage, about_->lbl_Email}) {
            // Qt keeps this interface and deletes it together with its widget; the test must not
            // delete it.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->role(), QAccessible::Link);
            QCOMPARE(accessible->text(QAccessible::Name), link->text());
            QCOMPARE(accessible->text(QAccessible::Description), link->toolTip());
            QVERIFY(accessible->state().focusable);
            QAccessibleActionInterface* actions = accessible->actionInterface();
            QVERIFY(actions != nullptr);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            // Does what a screen reader does to follow the link, without mouse or keyboard. The
            // recorder takes the address, and both are compared after the loop.
            actions->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(opened.addresses, QStringList({kHomepageAddress, kSupportMailLink}));
        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(about_->mmo_Credits);
        QCOMPARE(memo->text(QAccessible::Name), QStringLiteral("Credits"));
    }

    void showingTwiceGivesOneWindowInFrontThatDoesNotBlock() {
        about_->ShowInFront();
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        int aboutWindows = 0;
        // Looks through the program's top-level windows by class, so the main window does not
        // count, nor does a hidden About form.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<TAboutForm*>(window) != nullptr && window->isVisible()) ++aboutWindows;
        QCOMPARE(aboutWindows, 1);
        TRY_COMPARE(QApplication::activeWindow(), about_);
        // A modal form would block the main window; the typing into path_ below relies on its not
        // doing so.
        QVERIFY(!about_->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        // The main window stays usable meanwhile.
        QTest::keyClicks(path_, "abc");
        QCOMPARE(path_->text(), "abc");
    }

    void isCentredOnTheMainWindow() {
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        const QPoint offset = about_->frameGeometry().center() - mainWindow_->frameGeometry().center();
        // Centres are whole pixels, so odd and even sizes can differ by one in each direction: an
        // offset of 1, 1 passes, one of 2, 1 does not.
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
    }

    void closeHidesAndKeepsTheContent() {
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        // The cursor goes to the end first, so that the typed text is the end of the content
        // checked below.
        about_->mmo_Credits->moveCursor(QTextCursor::End);
        QTest::keyClicks(about_->mmo_Credits, " typed");
        const QString content = about_->mmo_Credits->toPlainText();
        QVERIFY(content.endsWith(" typed"));

        // A QPointer turns null when its object is deleted, which tells a form that was hidden
        // from one that was destroyed.
        const QPointer<TAboutForm> same(about_);
        QTest::mouseClick(about_->bbtn_Close, Qt::LeftButton);
        QVERIFY(!about_->isVisible());
        about_->ShowInFront();
        QVERIFY(same);
        QVERIFY(about_->isVisible());
        // The typed words are still there, so showing the form again does not fill the memo anew.
        QCOMPARE(about_->mmo_Credits->toPlainText(), content);
    }

    void linksHandTheirExactAddressesToTheOpener() {
        TRecordedUrls opened;
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        QTest::mouseClick(about_->lbl_Homepage, Qt::LeftButton);
        QTest::mouseClick(about_->lbl_Email, Qt::LeftButton);
        // Written out instead of taken from the constants, so that a mistake in the constants is
        // noticed too.
        QCOMPARE(opened.addresses, QStringList({"https://tessmoor.example.org/",
                                                "mailto:support@tessmoor.example.org?subject=Software Tessmoor"}));
        // The homepage link follows what its label shows.
        about_->lbl_Homepage->setText("https://elsewhere.example.org/a b");
        QTest::mouseClick(about_->lbl_Homepage, Qt::LeftButton);
        // The third address, with its blank unchanged. value(2) gives an empty string if the click
        // opened nothing, so the comparison fails without an index out of range.
        QCOMPARE(opened.addresses.value(2), "https://elsewhere.example.org/a b");
    }

    void openerRefusesAnEmptyAddressAndPassesOnTheResult() {
        TRecordedUrls opened;
        // An empty address is turned down before it reaches the opener, so the recorder stays
        // empty.
        QVERIFY(!OpenUrl(QString()));
        QVERIFY(opened.addresses.isEmpty());
        QVERIFY(OpenUrl("https://tessmoor.example.org/"));
        // From here the recorder reports a failure, which OpenUrl has to return to its caller.
        opened.result = false;
        QVERIFY(!OpenUrl("https://tessmoor.example.org/"));
        // The failed attempt is recorded too; only the empty address is not.
        QCOMPARE(opened.addresses.size(), 2);
    }

    // On Windows the address goes to the shell's execute function, with nothing else.
    void linksReachTheShellsExecuteFunction() {
#ifndef Q_OS_WIN
        QSKIP("ShellExecuteW is Windows'; elsewhere Qt opens the address");
#else
        // Records one layer lower than TRecordedUrls, which is left out here so that the addresses
        // go all the way to the shell call.
        TRecordedShellCalls shell;
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        QTest::mouseClick(about_->lbl_Homepage, Qt::LeftButton);
        QTest::mouseClick(about_->lbl_Email, Qt::LeftButton);
        // Has to come before the indexing below, which needs both calls to be there.
        QCOMPARE(shell.calls.size(), 2);
        QCOMPARE(shell.calls[0].file, QStringLiteral("https://tessmoor.example.org/"));
        QCOMPARE(shell.calls[1].file, QStringLiteral("mailto:support@tessmoor.example.org?subject=Software Tessmoor"));
        for (const TShellCall& call : shell.calls) {
            QVERIFY(!call.hasOwnerWindow);
            QVERIFY(!call.verb);  // the shell's default action: browser or mail program
            QVERIFY(!call.parameters);
            QVERIFY(!call.directory);
            QCOMPARE(call.show, SW_SHOWNORMAL);
        }
#endif
    }

    // ShellExecuteW reports success by a value above 32, so 33 and 32 are the two sides of the
    // limit. The column is 64 bits wide because the result has the size of a pointer.
    void shellsResultDecides_data() {
        QTest::addColumn<qint64>("result");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a process handle") << qint64(42) << true;
        QTest::newRow("the least success") << qint64(33) << true;
        QTest::newRow("the greatest error") << qint64(32) << false;
        QTest::newRow("no program for it (SE_ERR_NOASSOC)") << qint64(31) << false;
        QTest::newRow("out of memory") << qint64(0) << false;
    }
    void shellsResultDecides() {
#ifndef Q_OS_WIN
        QSKIP("ShellExecuteW is Windows'; elsewhere Qt opens the address");
#else
        QFETCH(qint64, result);
        QFETCH(bool, opened);
        TRecordedShellCalls shell;
        shell.result = result;
        QCOMPARE(OpenUrl("file:///C:/My Files/a.txt"), opened);
        QCOMPARE(shell.calls.size(), 1);
        // The file address has a blank and so arrives in quotes, by the rule that
        // shellQuotesFileAddressesWithBlanks checks.
        QCOMPARE(shell.calls[0].file, QStringLiteral("\"file:///C:/My Files/a.txt\""));
#endif
    }

    void shellQuotesFileAddressesWithBlanks_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file with blank") << "file:///C:/My Files/a.txt" << "\"file:///C:/My Files/a.txt\"";
        QTest::newRow("capitals") << "FILE:///x y" << "\"FILE:///x y\"";
        QTest::newRow("mixed case") << "File://host/x y" << "\"File://host/x y\"";
        QTest::newRow("file without blank") << "file:///C:/a.txt" << "file:///C:/a.txt";
        QTest::newRow("web address with blank") << "https://a.example/x y" << "https://a.example/x y";
        // This link has a blank in its subject and still gets no quotes, since it is not a file
        // address.
        QTest::newRow("mail link") << kSupportMailLink << kSupportMailLink;
        QTest::newRow("one slash only") << "file:/x y" << "file:/x y";
    }
    void shellQuotesFileAddressesWithBlanks() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        // Only text is compared, without a shell call, so this test runs on other systems too.
        QCOMPARE(ShellAddress(address), expected);
    }

    // Last: it runs the event loop until the program would end.
    void closingTheMainWindowEndsTheProgramWhileAboutIsOpen() {
        about_->ShowInFront();
        QVERIFY(test::WaitForWindowExposed(about_));
        // Fires once exec below is running. With the main window as its context, the call is
        // dropped if that window is gone.
        QTimer::singleShot(0, mainWindow_.get(), &QWidget::close);
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });  // the program hung on
        // exec returns 0 if closing the main window ended the program although About was open, and
        // 1 if the timer above had to end it after 5 seconds.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

private:
    // The only owner here: path_ is its child, and about_ is built with it as parent, so neither
    // is deleted by hand.
    std::unique_ptr<QWidget> mainWindow_;
    QLineEdit* path_ = nullptr;
    TAboutForm* about_ = nullptr;
};

}  // namespace tessmoor

// Makes the application object and runs the slots in the order of their declaration, which is what
// keeps the test that ends the event loop last.
QTEST_MAIN(tessmoor::AboutTest)
#include "AboutTest.moc"
