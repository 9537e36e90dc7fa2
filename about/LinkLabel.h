// A label that acts as a link: blue, underlined, a hand cursor, and a click signal. It takes the
// keyboard focus (Tab), shows it, and follows the link on Enter or Space; assistive technology
// meets it as a link with an action that follows it.
#pragma once

#include <QColor>
#include <QLabel>

class QPalette;

namespace tessmoor {

// The colour of a link's text in a window of this palette: blue where blue is legible on the
// window's background (a contrast of at least 4.5:1, the level for text of the Web Content
// Accessibility Guidelines), else the palette's own link colour where that is, else blue made
// lighter (on a dark background) or darker until it is.
QColor LinkColour(const QPalette& palette);

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* parent = nullptr);

    // Follows the link, as a click does.
    void Activate();

signals:
    void Clicked();

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UseLinkColour();
};

}  // namespace tessmoor
