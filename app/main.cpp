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
#include "platform/Arguments.h"

int main(int argc, char* argv[]) {
    using namespace tessmoor;
    KeepQtLookupsOutOfProgramFolder();
    KeepSettingsOffDisk();
    TQtCommandLine qtCommandLine(argc > 0 ? argv[0] : nullptr);
    TApplication application(qtCommandLine.Count(), qtCommandLine.Values());
    // Lets Wayland desktops match the window with its menu entry.
    TApplication::setDesktopFileName(QStringLiteral("io.github.tessmoor.Tessmoor"));
    LoadInterfaceFont();
    try {
        // The file to check, by the name the system gave: on Linux its bytes, on Windows from the
        // wide command line.
        const std::vector<std::string> arguments = ProgramArguments(argc, argv);
        TInterfaceTexts texts;  // the built-in ones until the main window shows
        // It gives every window the program icon once it has shown itself.
        TMainForm mainForm(arguments.size() > 1 ? std::optional(TGivenPath::FromSystem(arguments[1])) : std::nullopt);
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
