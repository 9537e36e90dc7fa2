// Qt's file dialog leaves out the files whose names are not UTF-8 text (Linux allows any bytes):
// in a folder that holds such names, a note below the list says so and how such a file can still
// be given to the window.
#pragma once

class QFileDialog;
class QLabel;

namespace tessmoor {

// Adds the note to the dialog, shown whenever the folder it shows holds such names. Nothing for a
// dialog of the system's own, which has no list of Qt's.
void NoteUnlistedNames(QFileDialog& dialog);

// The dialog's note; nothing when it has none.
QLabel* UnlistedNamesNote(const QFileDialog& dialog);

}  // namespace tessmoor
