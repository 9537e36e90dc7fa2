// Start-up: the application object, the main window, and the event loop until the main window
// closes.
#include <QObject>
#include <cstdlib>
#include <exception>

#include "about/Help.h"
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/InterfaceTexts.h"
#include "app/MainUnit.h"

int main(int argc, char* argv[]) {
    using namespace tessmoor;
    KeepSettingsOffDisk();
    TApplication application(argc, argv);
    // Lets Wayland desktops match the window with its menu entry.
    TApplication::setDesktopFileName(QStringLiteral("io.github.tessmoor.Tessmoor"));
    LoadInterfaceFont();
    try {
        TMainForm mainForm;  // it gives every window the program icon once it has shown itself
        auto* aboutForm = new TAboutForm(&mainForm);  // hidden until asked for; owned by the main window
        QObject::connect(&mainForm, &TMainForm::AboutRequested, aboutForm, &TAboutForm::ShowInFront);
        mainForm.OnApplyTexts = [&mainForm, aboutForm] {
            ApplyInterfaceTexts(mainForm, *aboutForm, InterfaceTextFilePath());
        };
        // Closing the main window ends the program, whatever other window is open.
        QObject::connect(&mainForm, &TMainForm::Closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
        mainForm.show();
        return TApplication::exec();
    } catch (const std::exception& error) {
        TDialogs::ShowError(nullptr, QString::fromUtf8(error.what()));
        return EXIT_FAILURE;
    }
}
