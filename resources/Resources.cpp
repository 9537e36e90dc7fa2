#include "resources/Resources.h"

namespace tessmoor {

QPixmap ResourcePicture(const QString& path, QSize size, qreal devicePixelRatio) {
    // QIcon finds the @2x file beside the named one; a plain QPixmap would not.
    return QIcon(path).pixmap(size, devicePixelRatio);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/Tessmoor-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace tessmoor
