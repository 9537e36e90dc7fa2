// Keeping a window's stored position unless that would put part of it off the screen.
#pragma once

#include <QPoint>
#include <QRect>

namespace tessmoor {

// The top-left corner for `frame` moved just enough to lie wholly inside `area`; a frame larger
// than the area is aligned to the area's left and top edges.
QPoint PlaceInside(const QRect& frame, const QRect& area);

}  // namespace tessmoor
