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
#include "app/QtPaths.h"

int main(int argc, char* argv[]) {
    using namespace tessmoor;
    KeepQtLookupsOutOfProgramFolder();
    KeepSettingsOffDisk();
    TApplication application(argc, argv);
    // Lets Wayland desktops match the window with its menu entry.
    TApplication::setDesktopFileName(QStringLiteral("io.github.tessmoor.Tessmoor"));
    LoadInterfaceFont();
    try {
        TInterfaceTexts texts;  // the built-in ones until the main window shows
        TMainForm mainForm;     // it gives every window the program icon once it has shown itself
        mainForm.OnApplyTexts = [&mainForm, &texts] {
            texts = TInterfaceTexts::Read(InterfaceTextFilePath(), &mainForm);
            texts.ApplyTo(mainForm);
        };
        // The About window, hidden until asked for and owned by the main window, is built just
        // after the main window's first frame, which it would otherwise delay by some
        // milliseconds. It takes the texts read for the main window.
        TAboutForm* aboutForm = nullptr;
        const auto about = [&mainForm, &texts, &aboutForm]() -> TAboutForm& {
            if (aboutForm == nullptr) {
                aboutForm = new TAboutForm(&mainForm);
                texts.ApplyTo(*aboutForm);
            }
            return *aboutForm;
        };
        QObject::connect(&mainForm, &TMainForm::FirstFrameShown, &mainForm, [about] { about(); });
        QObject::connect(&mainForm, &TMainForm::AboutRequested, &mainForm, [about] { about().ShowInFront(); });
        // Closing the main window ends the program, whatever other window is open.
        QObject::connect(&mainForm, &TMainForm::Closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
        mainForm.show();
        return TApplication::exec();
    } catch (const std::exception& error) {
        TDialogs::ShowError(nullptr, QString::fromUtf8(error.what()));
        return EXIT_FAILURE;
    }
}
