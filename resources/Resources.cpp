#include "resources/Resources.h"

#include <QFile>
#include <QStyle>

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

QIcon CloseGlyph(const QStyle* style) {
    const QString drawing = QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-close-%1.png");
    if (!QFile::exists(drawing.arg(16))) return style->standardIcon(QStyle::SP_DialogCloseButton);  // another Qt
    QIcon glyph;
    // Qt decodes each picture as it is added: only the sizes a 16-pixel glyph needs up to 200 %.
    for (const int size : {16, 32}) glyph.addFile(drawing.arg(size), QSize(size, size));
    return glyph;
}

}  // namespace tessmoor
