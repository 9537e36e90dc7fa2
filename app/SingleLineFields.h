// Single-line fields take, of a pasted or dropped text, only what stands before its first line
// break, as the system's own edit control does: a checksum copied together with its line end
// then still matches, where a kept break would show as a blank and turn the row red.
#pragma once

#include <QString>

class QLineEdit;

namespace tessmoor {

// `text` up to its first carriage return or line feed.
QString FirstLine(const QString& text);

// From now on `field` takes the first line of whatever is pasted into it (keyboard, context menu,
// middle click) or dropped on it as text. A drop that carries files is left to the window, which
// takes the file's path. Text set by the program is kept whole.
void TakeFirstLineOfInsertedText(QLineEdit* field);

}  // namespace tessmoor
