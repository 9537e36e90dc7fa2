// Labels that keep to their place: a label is as wide as its text, but never wider than the room
// up to the next control of its row (or its parent's edge). A text that needs more is cut short
// with an ellipsis, and the whole text becomes the label's hint unless it has one of its own.
// Buttons and group boxes cut short a caption too long for them the same way.
#pragma once

class QLabel;
class QWidget;

namespace tessmoor {

// Fits every text label of `window` (not those of windows it owns) and has its buttons and group
// boxes cut short a caption too long for them; run again after their texts changed.
void FitLabelsToTheirPlaces(QWidget* window);

// The width that `label` may take: up to the nearest shown sibling that lies to its right on
// the same row, or else the parent's right edge.
int PlaceWidth(const QLabel* label);

}  // namespace tessmoor
