/*
 * Paints small pictures from shapes: a domed indicator, a folder, a question mark, a calculator
 * and a cube. Each function makes a square canvas of the wanted pixel size, paints from back to
 * front in its own nominal units, and returns the image that the canvas gives up at the end. One
 * set of coordinates thus serves every size, and later shapes cover earlier ones, so the order of
 * drawing matters.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

namespace tessmoor::pictures {

namespace {

const QColor kOutlineGrey(128, 128, 128);

// A transparent square picture and a painter that draws on it in nominal pixels.
struct TCanvas {
    // Declared before the painter, so it is destroyed after it: a painter must not outlive the
    // image it draws on.
    QImage image;
    QPainter painter;

    TCanvas(int size, qreal nominal) : image(size, size, QImage::Format_ARGB32_Premultiplied) {
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 40 pixels and a nominal 20 the factor is 2, and pen widths grow with it: a pen of 1
        // covers 2 pixels.
        painter.scale(size / nominal, size / nominal);
    }
    QImage Take() {
        // Painting must end before the image is handed out, so nothing can be drawn on the canvas
        // after this call.
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }
};

// Round caps reach half the pen's width beyond the ends of a stroke, which the coordinates of open
// strokes have to allow for.
QPen Outline(QColor colour, qreal width = 1.0) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

}  // namespace

QImage Indicator(QColor base, TMark mark, int size) {
    TCanvas canvas(size, 20);
    QPainter& p = canvas.painter;
    p.setPen(Qt::NoPen);

    // Rim: a darker ring that is lit from above.
    QLinearGradient rim(0, 1, 0, 19);
    rim.setColorAt(0, base.darker(170));
    rim.setColorAt(1, base.darker(260));
    p.setBrush(rim);
    p.drawEllipse(QPointF(10, 10), 9.3, 9.3);

    // Body: brightest low in the middle, where light passing through the dome gathers.
    QRadialGradient body(QPointF(10, 13), 9.5, QPointF(10, 15.5));
    // The light is strongest at the focal point (10, 15.5) and fades to the darkest colour 9.5
    // units from (10, 13). The top of the body, at y 1.9, is 11.1 units away and so keeps that
    // darkest colour.
    body.setColorAt(0, base.lighter(150));
    body.setColorAt(0.55, base);
    body.setColorAt(1, base.darker(150));
    p.setBrush(body);
    // A radius of 8.1 over the rim's 9.3 leaves a ring of 1.2 units in view.
    p.drawEllipse(QPointF(10, 10), 8.1, 8.1);

    // Mark: light strokes with a faint shadow, so that they stand out on the lit lower half too.
    QPainterPath markPath;
    if (mark == TMark::Tick) {
        markPath.moveTo(5.8, 10.2);
        markPath.lineTo(8.6, 13.1);
        markPath.lineTo(14.2, 6.9);
    } else if (mark == TMark::Cross) {
        markPath.moveTo(6.9, 6.9);
        markPath.lineTo(13.1, 13.1);
        markPath.moveTo(13.1, 6.9);
        markPath.lineTo(6.9, 13.1);
    }
    // With any other mark the path is empty and the dome stays plain.
    if (!markPath.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        // The shadow is wider than the stroke and half a unit lower; drawn first, it shows only
        // around the white.
        p.setPen(Outline(QColor(0, 0, 0, 70), 2.6));
        p.drawPath(markPath.translated(0, 0.5));
        p.setPen(Outline(QColor(255, 255, 255, 240), 2.1));
        p.drawPath(markPath);
        // Without this reset the gloss below would get a white outline.
        p.setPen(Qt::NoPen);
    }

    // Gloss: the reflection of a window on the upper half of the dome.
    QLinearGradient gloss(0, 2.2, 0, 10);
    gloss.setColorAt(0, QColor(255, 255, 255, 235));
    gloss.setColorAt(1, QColor(255, 255, 255, 25));
    p.setBrush(gloss);
    p.drawEllipse(QRectF(4.4, 2.5, 11.2, 7.4));

    return canvas.Take();
}

QImage FileOpenGlyph(int size, bool disabled) {
    TCanvas canvas(size, 16);
    QPainter& p = canvas.painter;
    // A disabled glyph keeps its outlines in grey and leaves its shapes unfilled, so the lines of
    // shapes further back show through.
    const QColor outline = disabled ? kOutlineGrey : QColor(130, 92, 10);

    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(7, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();

    const QRectF sheet(4.5, 1.5, 7, 9);

    QPolygonF flap;
    flap << QPointF(1.5, 13.5) << QPointF(4, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5);

    if (disabled) {
        p.setBrush(Qt::NoBrush);
    } else {
        p.setBrush(QColor(222, 164, 38));
    }
    p.setPen(Outline(outline));
    p.drawPath(back);

    p.setBrush(disabled ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
    p.setPen(Outline(disabled ? outline : QColor(110, 110, 110)));
    p.drawRect(sheet);
    p.setPen(Outline(disabled ? outline : QColor(150, 150, 150), 0.8));
    for (const qreal y : {3.5, 5.5})
        p.drawLine(QPointF(6.5, y), QPointF(9.5, y));

    if (disabled) {
        p.setBrush(Qt::NoBrush);
    } else {
        QLinearGradient front(0, 7.5, 0, 13.5);
        front.setColorAt(0, QColor(255, 222, 110));
        front.setColorAt(1, QColor(240, 180, 40));
        p.setBrush(front);
    }
    p.setPen(Outline(outline));
    // Drawn last: when filled, the flap starts at y 7.5 and hides the lower part of the sheet,
    // which reaches down to 10.5, so the sheet seems to stand in the folder.
    p.drawPolygon(flap);

    return canvas.Take();
}

QImage AboutGlyph(int size) {
    TCanvas canvas(size, 18);
    QPainter& p = canvas.painter;
    const QColor teal(0, 128, 128);

    QPainterPath hook;
    hook.moveTo(5.4, 6.3);
    // Qt counts angles anticlockwise from three o'clock: from 180, the left side, a sweep of -225
    // runs clockwise and ends at -45.
    hook.arcTo(QRectF(5.4, 2.6, 7.2, 7.2), 180, -225);  // over the top, down to the lower right
    // The control point lies straight above the end point, so the stem arrives vertically.
    hook.quadTo(QPointF(9, 9.6), QPointF(9, 11.6));
    p.setPen(Outline(teal, 2.7));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);

    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    // The dot's top is at 13.3; the stem ends at 11.6 and its round cap adds 1.35, which leaves a
    // gap of 0.35.
    p.drawEllipse(QPointF(9, 14.9), 1.6, 1.6);

    return canvas.Take();
}

QImage CalculateGlyph(int size, bool disabled) {
    TCanvas canvas(size, 16);
    QPainter& p = canvas.painter;
    const QColor outline = disabled ? kOutlineGrey : QColor(70, 70, 70);

    const QRectF body(2.5, 0.5, 11, 15);
    if (disabled) {
        p.setBrush(Qt::NoBrush);
    } else {
        QLinearGradient metal(2.5, 0.5, 13.5, 15.5);
        metal.setColorAt(0, QColor(210, 210, 210));
        metal.setColorAt(1, QColor(140, 140, 140));
        p.setBrush(metal);
    }
    p.setPen(Outline(outline));
    p.drawRoundedRect(body, 1.5, 1.5);

    const QRectF display(4.5, 2.5, 7, 3);
    p.setBrush(disabled ? QBrush(Qt::NoBrush) : QBrush(QColor(35, 50, 40)));
    p.setPen(disabled ? Outline(outline, 0.8) : QPen(Qt::NoPen));
    p.drawRect(display);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Keys are 2 units wide, 1 apart across and 0.75 apart down. The last one ends at (12,
            // 14.5), inside the body's corner at (13.5, 15.5).
            const QRectF key(4 + 3 * column, 7 + 2.75 * row, 2, 2);
            const bool red = row == 2 && column == 2;
            if (disabled) {
                p.setBrush(Qt::NoBrush);
                p.setPen(Outline(outline, 0.7));
            } else {
                p.setBrush(red ? QColor(215, 30, 30) : QColor(245, 245, 245));
                p.setPen(Outline(red ? QColor(120, 10, 10) : QColor(95, 95, 95), 0.5));
            }
            p.drawRect(key);
        }
    }

    return canvas.Take();
}

QImage CubeIcon(int size) {
    // The nominal size is 1, so coordinates and pen widths here are fractions of the picture.
    TCanvas canvas(size, 1);
    QPainter& p = canvas.painter;

    const QPointF centre(0.5, 0.5);
    const qreal radius = 0.48;
    // In a regular hexagon standing on a corner, the side corners lie radius times half the root
    // of 3 from the middle, here about 0.416.
    const qreal across = radius * std::sqrt(3.0) / 2;
    const QPointF top = centre + QPointF(0, -radius);
    const QPointF upperRight = centre + QPointF(across, -radius / 2);
    const QPointF lowerRight = centre + QPointF(across, radius / 2);
    const QPointF bottom = centre + QPointF(0, radius);
    const QPointF lowerLeft = centre + QPointF(-across, radius / 2);
    const QPointF upperLeft = centre + QPointF(-across, -radius / 2);

    // The cube's black body shows between the stickers.
    QPolygonF hexagon;
    hexagon << top << upperRight << lowerRight << bottom << lowerLeft << upperLeft;
    p.setPen(Qt::NoPen);
    p.setBrush(size <= 16 ? QColor(50, 50, 54) : QColor(20, 20, 22));
    p.drawPolygon(hexagon);

    struct TFace {
        // A face is a parallelogram: one corner and the two edges that leave it.
        QPointF origin, u, v;
        QColor colour;
    };
    // Lit from above: the top face brightest, the right face darkest.
    const TFace faces[] = {
        {upperLeft, top - upperLeft, centre - upperLeft, QColor(255, 214, 0)},
        {upperLeft, centre - upperLeft, lowerLeft - upperLeft, QColor(214, 32, 48)},
        {centre, upperRight - centre, bottom - centre, QColor(24, 96, 206)},
    };
    // At small sizes a sticker is two or three pixels: thin, lighter gaps and flat colours keep
    // the faces readable.
    const qreal gap = size <= 16 ? 0.05 : size <= 32 ? 0.08 : 0.07;
    const qreal edge = size <= 32 ? 0 : 0.004;
    const bool shiny = size > 32;
    for (const TFace& face : faces) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Here a and b count cells along the two edges, from 0 to 3.
                const auto at = [&](qreal a, qreal b) { return face.origin + face.u * (a / 3) + face.v * (b / 3); };
                QPolygonF sticker;
                sticker << at(i + gap, j + gap) << at(i + 1 - gap, j + gap)
                        << at(i + 1 - gap, j + 1 - gap) << at(i + gap, j + 1 - gap);
                // The shine runs from the sticker's first corner to the opposite one.
                QLinearGradient shine(sticker[0], sticker[2]);
                shine.setColorAt(0, face.colour.lighter(125));
                shine.setColorAt(1, face.colour);
                p.setBrush(shiny ? QBrush(shine) : QBrush(face.colour));
                // Qt draws a pen of width 0 as a line one pixel wide, so having no edge takes a
                // pen of no style.
                p.setPen(edge > 0 ? QPen(face.colour.darker(140), edge) : QPen(Qt::NoPen));
                p.drawPolygon(sticker);
            }
        }
    }

    return canvas.Take();
}

}  // namespace tessmoor::pictures
