// Hints (tooltips) of controls, shown exactly as written and read to screen readers as the same
// plain text.
#pragma once

#include <QString>

class QWidget;

namespace tessmoor {

// A tooltip that shows `text` as written, even when it looks like markup (a tooltip would
// otherwise render it).
QString PlainToolTip(const QString& text);
// The text of a tooltip made by PlainToolTip.
QString PlainTextOf(const QString& toolTip);

// Sets the control's hint, and the same text as the description that assistive technology reads
// (it would otherwise read the tooltip, escaped markup and all). An unchanged description is not
// set again: each change is announced to a listening screen reader.
void SetHint(QWidget* control, const QString& text);

}  // namespace tessmoor
