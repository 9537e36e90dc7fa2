#include "app/Application.h"

#include <QDir>
#include <QFontDatabase>
#include <QMetaObject>
#include <QSettings>
#include <QWidget>
#include <exception>

#include "app/Dialogs.h"

namespace tessmoor {

TQtCommandLine::TQtCommandLine(const char* programName)
    : name_(programName != nullptr ? programName : "tessmoor"), values_{name_.data(), nullptr} {}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportUnexpectedFailure(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportUnexpectedFailure(QStringLiteral("Unknown error"));
    }
    return false;
}

void ReportUnexpectedFailure(const QString& what) {
    if (TDialogs::AskToGoOnAfterFailure(QApplication::activeWindow(), what)) return;
    // Queued, so that quitting works also before the event loop runs (while the main window is
    // first shown), when an immediate exit would be ignored.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
}

void KeepSettingsOffDisk() {
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
    // A folder that can never be created: every attempt to save fails quietly. (Windows and
    // macOS keep native settings in the registry and in preferences, which this cannot redirect.)
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null/none"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null/none"));
#endif
}

void LoadInterfaceFont() {
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return;
    const QDir wineFonts(QStringLiteral("/usr/share/wine/fonts"));
    // Regular only: Wine's bold face is hardly bolder, while Qt's emboldening of the regular one
    // looks like the bold Tahoma of Windows.
    for (const char* file : {"tahoma.ttf"})
        QFontDatabase::addApplicationFont(wineFonts.filePath(QString::fromLatin1(file)));  // -1 if missing: fine
#endif
    // Without Tahoma, a sans-serif of similar width rather than the platform's first choice.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}

}  // namespace tessmoor
