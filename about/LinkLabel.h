// A label that acts as a link: blue, underlined, a hand cursor, and a click signal.
#pragma once

#include <QLabel>

namespace tessmoor {

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tessmoor
