// Qt's file dialog keeps its history and last folder in the user's settings of "QtProject" (and
// reads them when created). On Linux those settings go nowhere (KeepSettingsOffDisk); on Windows
// they are the registry, which cannot be redirected: there they are put back as they were once
// the dialog is gone, so that choosing a file leaves nothing under HKEY_CURRENT_USER\Software.
#pragma once

class QFileDialog;
class QWidget;

namespace tessmoor {

QFileDialog* NewFileDialogLeavingNoSettings(QWidget* parent);

}  // namespace tessmoor
