#include "app/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tessmoor {

namespace {

int PlaceSpan(int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

QPoint PlaceInside(const QRect& frame, const QRect& area) {
    return {PlaceSpan(frame.x(), frame.width(), area.x(), area.width()),
            PlaceSpan(frame.y(), frame.height(), area.y(), area.height())};
}

TKeptInsideScreen::TKeptInsideScreen(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    Place();
}

bool TKeptInsideScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::Show:
            QTimer::singleShot(0, this, &TKeptInsideScreen::Place);  // once the frame is there
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (FrameMargins() != placedWith_) Place();
            break;
        default:
            break;
    }
    return false;
}

QMargins TKeptInsideScreen::FrameMargins() const {
    const QRect frame = window_->frameGeometry();
    const QRect client = window_->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void TKeptInsideScreen::Place() {
    placedWith_ = FrameMargins();
    const QRect frame = window_->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // At a scale such as 150 % the frame's pixels are rounded to whole points: a point of room on
    // each side keeps the last pixel row on the screen.
    const qreal scale = screen->devicePixelRatio();
    const int room = scale == std::floor(scale) ? 0 : 1;
    const QRect needed = frame.marginsAdded(QMargins(room, room, room, room));
    const QPoint place = PlaceInside(needed, screen->availableGeometry()) + QPoint(room, room);
    if (place != frame.topLeft()) window_->move(place);  // a window's position is that of its frame
}

}  // namespace tessmoor
