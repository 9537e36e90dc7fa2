/*
 * Adds a label under the list of Qt's file dialog and checks the folder's names again whenever the
 * dialog enters another folder.
 */
#include "app/UnlistedNames.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include "app/WindowTexts.h"
#include "platform/FolderNames.h"

namespace tessmoor {

namespace {

const QString kNoteName = QStringLiteral("lbl_UnlistedNames");

void ShowNoteFor(QLabel* note, const QString& folder) {
    note->setVisible(HoldsNamesThatAreNotUtf8(QFile::encodeName(folder).toStdString()));
}

}  // namespace

void NoteUnlistedNames(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // A second call finds the first label by its object name and adds no other.
    if (grid == nullptr || UnlistedNamesNote(dialog) != nullptr) return;
    auto* note = new QLabel(WindowTexts().unlistedNamesNote, &dialog);
    note->setObjectName(kNoteName);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    // Rows count from 0, so rowCount() is the first row below the existing ones.
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    // The signal tells only of later changes, so the starting folder is checked here.
    ShowNoteFor(note, dialog.directory().absolutePath());
    // With the note as context, the connection ends when the label is destroyed.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, note,
                     [note](const QString& folder) { ShowNoteFor(note, folder); });
}

QLabel* UnlistedNamesNote(const QFileDialog& dialog) { return dialog.findChild<QLabel*>(kNoteName); }

}  // namespace tessmoor
