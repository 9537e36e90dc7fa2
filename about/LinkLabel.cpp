/*
 * Builds a link out of a plain label: it picks a readable colour, takes mouse and keyboard input,
 * and presents itself to assistive technology. A left click, an unmodified Enter or Space and the
 * accessible press action all end in Activate, which only emits Clicked, so what gets opened is up
 * to the connected slot. The colour comes from LinkColour, is stored in the label's own palette as
 * WindowText, and is worked out again when the palette changes.
 */
#include "about/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

namespace tessmoor {

namespace {

// A link for assistive technology: its name is the address it shows, its action follows it.
class TLinkAccessible : public QAccessibleWidget {
public:
    explicit TLinkAccessible(TLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the label wins; the shown text stands in only when there is
        // none.
        if (kind == QAccessible::Name && Link()->accessibleName().isEmpty()) return Link()->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name == pressAction())
            Link()->Activate();
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    // The cast holds because the constructor accepts nothing but a TLinkLabel.
    TLinkLabel* Link() const { return static_cast<TLinkLabel*>(widget()); }
};

// The relative luminance of a colour in sRGB, 0 for black to 1 for white.
double Luminance(const QColor& colour) {
    // Undoes the sRGB transfer curve, since the weights below apply to linear light.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The order of the two colours does not matter. The 0.05 keeps the divisor above zero: white and
// black give 1.05 / 0.05 = 21.
double Contrast(const QColor& a, const QColor& b) {
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

constexpr double kLegible = 4.5;
const QColor kBlue(0, 0, 255);

// Blends each channel on its own: blue to white with a share of 0.5 gives (128, 128, 255).
QColor Mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// A null result leaves the object to Qt's other accessibility factories.
QAccessibleInterface* LinkAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(TLinkLabel::staticMetaObject.className())) return nullptr;
    auto* link = qobject_cast<TLinkLabel*>(object);
    return link != nullptr ? new TLinkAccessible(link) : nullptr;
}

}  // namespace

QColor LinkColour(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Window);
    // Blue has a luminance of 0.0722: on white 1.05 / 0.1222 is about 8.6 and passes, on black
    // 0.1222 / 0.05 is about 2.4 and does not.
    if (Contrast(kBlue, background) >= kLegible) return kBlue;
    const QColor own = palette.color(QPalette::Link);
    if (Contrast(own, background) >= kLegible) return own;
    // Towards white or black, whichever stands out more: one of them always reaches the level.
    const QColor towards = Contrast(Qt::white, background) >= Contrast(Qt::black, background) ? Qt::white : Qt::black;
    // Steps of 5 % stop at the first legible mixture, which keeps the most blue. On black that is
    // step 8, (102, 102, 255), at about 4.9.
    for (int step = 1; step <= 20; ++step)
        if (const QColor mixed = Mixed(kBlue, towards, step / 20.0); Contrast(mixed, background) >= kLegible) return mixed;
    return towards;
}

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    // The static's initialiser runs once, so the factory is installed with the first label and not
    // again for later ones.
    static const bool accessibleAsLink = (QAccessible::installFactory(LinkAccessible), true);
    (void)accessibleAsLink;
    // Without this QLabel guesses the format and could read a text as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    UseLinkColour();
}

void TLinkLabel::UseLinkColour() {
    const QColor colour = LinkColour(palette());
    // setPalette raises a PaletteChange, which leads back here through changeEvent; this test ends
    // that loop. LinkColour does not read WindowText, so the second pass finds the same colour.
    if (palette().color(QPalette::WindowText) == colour) return;
    QPalette coloured = palette();
    coloured.setColor(QPalette::WindowText, colour);
    setPalette(coloured);
}

// The system's colours changed (a dark theme, for instance), or the window's.
void TLinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) UseLinkColour();
}

void TLinkLabel::Activate() { emit Clicked(); }

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Like a button: the click counts only when released over the label.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Activate();
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the number pad arrives with KeypadModifier, which must not count as a
    // modifier.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Activate();
        event->accept();
        return;
    }
    // Other keys go on to the parent through the base class, so that Escape still closes the About
    // window.
    QLabel::keyPressEvent(event);
}

// The system's focus frame around the text, as around a focused button's caption.
void TLinkLabel::paintEvent(QPaintEvent* event) {
    // The text comes first, so that the frame is drawn over it.
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

}  // namespace tessmoor
