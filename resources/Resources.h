// Pictures of the program's resources, sharp on every screen scale.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tessmoor {

// A picture of the resources (e.g. ":/pictures/button_green.png") at `size` device-independent
// pixels, taken from its @2x drawing when `devicePixelRatio` is above 1.
QPixmap ResourcePicture(const QString& path, QSize size, qreal devicePixelRatio);

// The program icon with all of its sizes.
QIcon ProgramIcon();

}  // namespace tessmoor
