// Runs one test class of the window (named as the first argument) or all of them (offscreen on
// Linux), with the user's home and configuration folders in a temporary folder that a test checks
// stays empty.
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "Fixtures.h"
#include "app/Application.h"
#include "app/Dialogs.h"

namespace tessmoor::tests {
std::unique_ptr<QObject> MakeTest(const QString& name);
QStringList TestNames();

namespace {
QString temporaryHome;
}
QString TemporaryHome() { return temporaryHome; }
}  // namespace tessmoor::tests

int main(int argc, char* argv[]) {
    using namespace tessmoor;
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    tests::temporaryHome = home.path();
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
#ifndef Q_OS_WIN  // Windows programs test the window on the real platform
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

    KeepSettingsOffDisk();
    TApplication application(argc, argv);
    LoadInterfaceFont();
    TDialogs::NeverWaitForUser();

    QStringList arguments = QCoreApplication::arguments();
    QStringList names = tests::TestNames();
    if (arguments.size() > 1 && !arguments[1].startsWith(u'-')) names = {arguments.takeAt(1)};

    int failures = 0;
    for (const QString& name : names) {
        const std::unique_ptr<QObject> test = tests::MakeTest(name);
        if (!test) {
            std::fprintf(stderr, "no test class %s\n", qPrintable(name));
            return 2;
        }
        failures += QTest::qExec(test.get(), arguments);
    }
    return failures == 0 ? 0 : 1;
}
