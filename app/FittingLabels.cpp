/*
 * Widens a window's text labels up to the next widget in their row; where the text still does not
 * fit, it is painted with an ellipsis and offered whole as a tooltip. FitLabelsToTheirPlaces sets
 * sizes and tooltips, while the painting is left to one event filter, a child of the window that
 * its labels share.
 */
#include "app/FittingLabels.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>

namespace tessmoor {

namespace {

// Draws a label whose text is wider than the label, cut short with an ellipsis; a label whose
// text fits draws itself.
class TElidingPainter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label == nullptr || event->type() != QEvent::Paint) return false;
        const QRect room = label->contentsRect();
        // Tested at each paint, so the drawing follows later changes of text or width; the tooltip
        // waits for the next FitLabelsToTheirPlaces.
        if (label->sizeHint().width() <= label->width()) return false;
        QPainter painter(label);
        const QString shown = label->fontMetrics().elidedText(label->text(), Qt::ElideRight, room.width());
        label->style()->drawItemText(&painter, room, int(label->alignment()) | Qt::TextSingleLine, label->palette(),
                                     label->isEnabled(), shown, label->foregroundRole());
        return true;
    }
};

TElidingPainter* PainterOf(QWidget* window) {
    for (QObject* child : window->children())
        if (auto* painter = dynamic_cast<TElidingPainter*>(child)) return painter;
    return new TElidingPainter(window);
}

}  // namespace

int PlaceWidth(const QLabel* label) {
    const QWidget* parent = label->parentWidget();
    // QRect::right() is the last pixel inside, hence the one added. A label at 10 with a neighbour
    // at 150 gets 140.
    int right = parent->contentsRect().right() + 1;
    const QRect own = label->geometry();
    for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        // Rows are judged by vertical overlap: a label from 10 to 24 shares its row with a field
        // from 8 to 28, but not with one starting at 25.
        const bool sameRow = other.top() <= own.bottom() && other.bottom() >= own.top();
        if (sibling != label && !sibling->isHidden() && sameRow && other.left() > own.left())
            right = std::min(right, other.left());
    }
    return std::max(right - own.left(), 0);
}

void FitLabelsToTheirPlaces(QWidget* window) {
    TElidingPainter* painter = PainterOf(window);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Text labels of this window only, not of a window it owns.
        if (label->window() != window || label->text().isEmpty() || !label->pixmap().isNull()) continue;
        label->installEventFilter(painter);  // once only, however often this runs
        const int needed = label->sizeHint().width();
        const int place = PlaceWidth(label);
        // With width 60 and 90 needed, a place of 120 gives 90; a place of 80 gives 80 and a
        // tooltip.
        label->resize(std::min(std::max(label->width(), needed), place), label->height());
        // A tooltip detects rich text by itself, so text that looks like markup is escaped to
        // appear literally.
        const QString whole = Qt::mightBeRichText(label->text()) ? Qt::convertFromPlainText(label->text()) : label->text();
        label->setToolTip(needed > label->width() ? whole : QString());
    }
}

}  // namespace tessmoor
