/*
 * Turns text into a tooltip that Qt shows literally and back again, escaping only what Qt would
 * take for markup, and sets a control's tooltip and accessible description together.
 */
#include "resources/Hints.h"

#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

namespace tessmoor {

QString PlainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

QString PlainTextOf(const QString& toolTip) {
    return Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText() : toolTip;
}

void SetHint(QWidget* control, const QString& text) {
    control->setToolTip(PlainToolTip(text));
    if (control->accessibleDescription() != text) control->setAccessibleDescription(text);
}

}  // namespace tessmoor
