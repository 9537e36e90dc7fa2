#include "app/WindowPlacement.h"

#include <algorithm>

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

}  // namespace tessmoor
