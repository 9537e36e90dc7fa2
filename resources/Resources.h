// Pictures of the program's resources, sharp on every screen scale.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QStyle;
class QWidget;

namespace tessmoor {

// A picture of the resources (e.g. ":/pictures/button_green.png") at `size` device-independent
// pixels, taken from its @2x drawing when `devicePixelRatio` is above 1.
QPixmap ResourcePicture(const QString& path, QSize size, qreal devicePixelRatio);

// `icon` with a drawing made for `size` at a fractional scale such as 150 %, where Qt would
// otherwise take the drawing nearest in area (the 1× one) and show it enlarged: the next larger
// drawing reduced smoothly to the screen's pixels. At whole scales, or when the icon already has
// such a drawing, `icon` as it is.
QIcon WithDrawingForScale(QIcon icon, QSize size, qreal devicePixelRatio);

// Gives the glyph of every button on `window` a drawing for the window's scale.
void UseGlyphsForScale(QWidget* window);

// The program icon with all of its sizes.
QIcon ProgramIcon();

// The glyph of the Close buttons: the style's own drawing at 16 and 32 px, taken from Qt's
// resources without the search through the desktop's icon theme that QStyle::standardIcon makes
// (some 10-20 ms at start).
QIcon CloseGlyph(const QStyle* style);

}  // namespace tessmoor
