// What Qt itself looks for on disk around the program.
#pragma once

namespace tessmoor {

// Call before the application object exists. A static Qt on Windows treats the program's folder
// as a place of its own configuration: it looks there for logging rules (QtProject\qtlogging.ini,
// data\QtProject\qtlogging.ini) and takes the folder as a plugin path, resolving each folder above
// it on the way. The program's folder is often a downloads folder, where anyone can leave such a
// file: Qt is told that the program lies in its resources instead, where nothing can be added.
// Qt's other paths come from the resources' qt.conf (resources/qt/qt.conf). Elsewhere, and with
// Qt in DLLs that are found beside the program, nothing changes.
void KeepQtLookupsOutOfProgramFolder();

}  // namespace tessmoor
