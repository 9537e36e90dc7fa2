// A label that acts as a link: blue, underlined, a hand cursor, and a click signal. It takes the
// keyboard focus (Tab), shows it, and follows the link on Enter or Space; assistive technology
// meets it as a link with an action that follows it.
#pragma once

#include <QLabel>

namespace tessmoor {

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* parent = nullptr);

    // Follows the link, as a click does.
    void Activate();

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tessmoor
