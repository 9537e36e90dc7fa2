#include "about/Help.h"

#include "about/Addresses.h"
#include "about/LinkLabel.h"
#include "about/UrlOpener.h"
#include "resources/FittingLabels.h"
#include "resources/Resources.h"
#include "ui_Help.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tessmoor {

TAboutForm* AboutForm = nullptr;

namespace {

QFont WindowFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

// The developer's name in Trebuchet MS; where that is not installed, a sans serif close to it.
QFont DeveloperNameFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Trebuchet MS"), QStringLiteral("Fira Sans"), QStringLiteral("Ubuntu"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(20);
    return font;
}

// The memo sits on the window in the colour of a menu bar.
QColor MenuBarColour([[maybe_unused]] const QPalette& palette) {
#ifdef Q_OS_WIN
    const COLORREF colour = GetSysColor(COLOR_MENUBAR);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
    return palette.color(QPalette::Window);
#endif
}

}  // namespace

TAboutForm::TAboutForm(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    setFont(WindowFont());  // before the controls exist, so that they take it on
    Ui::TAboutForm ui;
    ui.setupUi(this);
    lbl_ProductName = ui.lbl_ProductName;
    lbl_developed = ui.lbl_developed;
    lbl_Orrinvale = ui.lbl_Orrinvale;
    lbl_AdditionalProducts = ui.lbl_AdditionalProducts;
    lbl_Homepage = ui.lbl_Homepage;
    lbl_Contact = ui.lbl_Contact;
    lbl_Email = ui.lbl_Email;
    bbtn_Close = ui.bbtn_Close;
    mmo_Credits = ui.mmo_Credits;

    setFixedSize(size());
    lbl_Orrinvale->setFont(DeveloperNameFont());
    lbl_Homepage->setText(kHomepageAddress);
    lbl_Email->setText(kSupportAddress);

    QPalette memoPalette = mmo_Credits->palette();
    memoPalette.setColor(QPalette::Base, MenuBarColour(palette()));
    mmo_Credits->setPalette(memoPalette);
    mmo_Credits->document()->setDocumentMargin(2);  // a borderless edit's narrow inner margin

    bbtn_Close->setIcon(CloseGlyph(style()));
    connect(bbtn_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(lbl_Homepage, &TLinkLabel::Clicked, this, &TAboutForm::lbl_HomepageClick);
    connect(lbl_Email, &TLinkLabel::Clicked, this, &TAboutForm::lbl_EmailClick);
    AboutForm = this;
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::ShowInFront() {
    if (!isVisible()) CentreOnMainWindow();
    showNormal();  // also brings it back when minimised
    raise();
    activateWindow();
}

// Its texts may have come from the text file since it was last shown.
void TAboutForm::showEvent(QShowEvent* event) {
    FitLabelsToTheirPlaces(this);
    UseGlyphsForScale(this);  // the screen may have changed since the last showing
    QWidget::showEvent(event);
}

// As in a dialog box: Enter presses the focused button (a plain window has no default button),
// Escape closes the window. The memo takes Enter for its own lines; a link follows itself.
void TAboutForm::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TAboutForm::CentreOnMainWindow() {
    const QWidget* mainWindow = parentWidget();
    if (mainWindow == nullptr) return;
    // Before its first showing the window has no frame yet: assume one like the main window's.
    const QRect mainFrame = mainWindow->frameGeometry();
    const QRect mainClient = mainWindow->geometry();
    const QMargins frameMargins(mainClient.left() - mainFrame.left(), mainClient.top() - mainFrame.top(),
                                mainFrame.right() - mainClient.right(), mainFrame.bottom() - mainClient.bottom());
    QRect frame = frameGeometry() == geometry() ? geometry().marginsAdded(frameMargins) : frameGeometry();
    frame.moveCenter(mainFrame.center());
    // Keep it wholly on the screen when the main window lies near an edge.
    if (const QScreen* screen = mainWindow->screen()) {
        const QRect available = screen->availableGeometry();
        frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
        frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());  // a window's position is that of its frame
}

void TAboutForm::lbl_HomepageClick() {
    // The label's own text: the link opens exactly what the user sees.
    OpenUrl(lbl_Homepage->text());
}

void TAboutForm::lbl_EmailClick() { OpenUrl(kSupportMailLink); }

}  // namespace tessmoor
