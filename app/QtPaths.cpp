#include "app/QtPaths.h"

#include <QtGlobal>

#if defined(Q_OS_WIN) && defined(QT_STATIC)
#include <QString>
#include <QtCore/private/qcoreapplication_p.h>
#endif

namespace tessmoor {

void KeepQtLookupsOutOfProgramFolder() {
#if defined(Q_OS_WIN) && defined(QT_STATIC)
    // Only Qt's view changes: the program finds its own folder, and Tessmoor.ini in it, through
    // the system (platform/ProgramDirectoryWindows.cpp).
    QCoreApplicationPrivate::setApplicationFilePath(QStringLiteral(":/qt/program/Tessmoor.exe"));
#endif
}

}  // namespace tessmoor
