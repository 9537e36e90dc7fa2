// Keeping a window's stored position unless that would put part of it off the screen.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace tessmoor {

// The top-left corner for `frame` moved just enough to lie wholly inside `area`; a frame larger
// than the area is aligned to the area's left and top edges.
QPoint PlaceInside(const QRect& frame, const QRect& area);

// Keeps a window at its position unless part of it, frame and title bar counted, would lie off its
// screen's free area (a laptop screen is smaller than the one the position was chosen on): now, as
// it is shown, and whenever its frame changes, since the frame is known only once the window is
// shown and a window manager may add its title bar later still (on X11). A move by the user keeps
// the frame and is left alone.
class TKeptInsideScreen : public QObject {
public:
    // Watches `window`, whose child it becomes.
    explicit TKeptInsideScreen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins FrameMargins() const;
    void Place();

    QWidget* window_;
    QMargins placedWith_;  // the frame the window was last placed with
};

}  // namespace tessmoor
