#include "resources/FittingLabels.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QStyle>
#include <algorithm>

#include "resources/Hints.h"

namespace tessmoor {

namespace {

// Draws a label, button or group box whose text is wider than its room, cut short with an ellipsis; one
// whose text fits draws itself.
class TElidingPainter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (auto* label = qobject_cast<QLabel*>(watched)) return PaintCutShort(label);
        if (auto* button = qobject_cast<QPushButton*>(watched)) return PaintCutShort(button);
        if (auto* box = qobject_cast<QGroupBox*>(watched)) return PaintCutShort(box);
        return false;
    }

private:
    static bool PaintCutShort(QLabel* label) {
        if (label->sizeHint().width() <= label->width()) return false;
        const QRect room = label->contentsRect();
        QPainter painter(label);
        const QString shown = label->fontMetrics().elidedText(label->text(), Qt::ElideRight, room.width());
        label->style()->drawItemText(&painter, room, int(label->alignment()) | Qt::TextSingleLine, label->palette(),
                                     label->isEnabled(), shown, label->foregroundRole());
        return true;
    }

    // The button as it draws itself, with its caption cut to the room its glyph leaves.
    static bool PaintCutShort(QPushButton* button) {
        if (button->sizeHint().width() <= button->width()) return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QStyle* style = button->style();
        const int glyph = option.icon.isNull() ? 0 : option.iconSize.width() + 4;
        const int room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - glyph;
        option.text = button->fontMetrics().elidedText(button->text(), Qt::ElideRight, std::max(room, 0),
                                                       Qt::TextShowMnemonic);
        QStylePainter painter(button);
        painter.drawControl(QStyle::CE_PushButton, option);
        return true;
    }

    // The frame as the box draws it, with its caption cut to the box's width less its margins.
    static bool PaintCutShort(QGroupBox* box) {
        const int room = box->width() - 2 * kCaptionMargin;
        if (box->fontMetrics().horizontalAdvance(box->title()) <= room) return false;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->fontMetrics().elidedText(box->title(), Qt::ElideRight, room, Qt::TextShowMnemonic);
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textColor = QColor::fromRgba(
            static_cast<QRgb>(box->style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, box)));
        if (box->isFlat()) option.features |= QStyleOptionFrame::Flat;
        QStylePainter painter(box);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        return true;
    }

    static constexpr int kCaptionMargin = 8;
};

// The hint that fitting gave a label, to tell it from one of the label's own.
constexpr char kWholeTextHint[] = "tessmoorWholeTextHint";

TElidingPainter* PainterOf(QWidget* window) {
    for (QObject* child : window->children())
        if (auto* painter = dynamic_cast<TElidingPainter*>(child)) return painter;
    return new TElidingPainter(window);
}

}  // namespace

int PlaceWidth(const QLabel* label) {
    const QWidget* parent = label->parentWidget();
    int right = parent->contentsRect().right() + 1;
    const QRect own = label->geometry();
    for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        const bool sameRow = other.top() <= own.bottom() && other.bottom() >= own.top();
        if (sibling != label && !sibling->isHidden() && sameRow && other.left() > own.left())
            right = std::min(right, other.left());
    }
    return std::max(right - own.left(), 0);
}

void FitLabelsToTheirPlaces(QWidget* window) {
    TElidingPainter* painter = PainterOf(window);
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->window() == window && (qobject_cast<QPushButton*>(control) || qobject_cast<QGroupBox*>(control)))
            control->installEventFilter(painter);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Text labels of this window only, not of a window it owns.
        if (label->window() != window || label->text().isEmpty() || !label->pixmap().isNull()) continue;
        label->installEventFilter(painter);  // once only, however often this runs
        const int needed = label->sizeHint().width();
        const int place = PlaceWidth(label);
        label->resize(std::min(std::max(label->width(), needed), place), label->height());
        // A hint of the label's own (a link's) stays; otherwise the hint is the whole text when it is cut short.
        const QString given = label->toolTip();
        if (given.isEmpty() || given == label->property(kWholeTextHint).toString()) {
            SetHint(label, needed > label->width() ? label->text() : QString());
            label->setProperty(kWholeTextHint, label->toolTip());
        }
    }
}

}  // namespace tessmoor
