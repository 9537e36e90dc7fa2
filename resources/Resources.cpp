#include "resources/Resources.h"

#include <QAbstractButton>
#include <QFile>
#include <QStyle>
#include <QWidget>
#include <cmath>

namespace tessmoor {

QPixmap ResourcePicture(const QString& path, QSize size, qreal devicePixelRatio) {
    // QIcon finds the @2x file beside the named one; a plain QPixmap would not.
    return WithDrawingForScale(QIcon(path), size, devicePixelRatio).pixmap(size, devicePixelRatio);
}

QIcon WithDrawingForScale(QIcon icon, QSize size, qreal devicePixelRatio) {
    const qreal whole = std::ceil(devicePixelRatio);
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    if (whole == devicePixelRatio || icon.isNull() || icon.availableSizes().contains(pixels)) return icon;
    const QPixmap larger = icon.pixmap(size, whole);
    if (larger.width() < pixels.width()) return icon;  // nothing sharper to reduce
    QPixmap reduced = larger.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(devicePixelRatio);
    icon.addPixmap(reduced);
    return icon;
}

void UseGlyphsForScale(QWidget* window) {
    const qreal scale = window->devicePixelRatioF();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() != window) continue;  // a window it owns sees to its own
        const QIcon sharp = WithDrawingForScale(button->icon(), button->iconSize(), scale);
        if (sharp.cacheKey() != button->icon().cacheKey()) button->setIcon(sharp);
    }
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/Tessmoor-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon CloseGlyph(const QStyle* style) {
    const QString drawing = QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-close-%1.png");
    if (!QFile::exists(drawing.arg(16))) return style->standardIcon(QStyle::SP_DialogCloseButton);  // another Qt
    QIcon glyph;
    // Qt decodes each picture as it is added: only the sizes a 16-pixel glyph needs up to 200 %.
    for (const int size : {16, 32}) glyph.addFile(drawing.arg(size), QSize(size, size));
    return glyph;
}

}  // namespace tessmoor
