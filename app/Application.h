// The application object and what must be set up around it at start-up.
#pragma once

#include <QApplication>
#include <string>

namespace tessmoor {

// The command line that Qt is given: the program's name alone. Qt takes options of its own from
// its arguments (-reverse, -stylesheet, -platform, plugins to load), and the program's command
// line is the file to check and nothing else; that comes through ProgramArguments.
class TQtCommandLine {
public:
    explicit TQtCommandLine(const char* programName);
    TQtCommandLine(const TQtCommandLine&) = delete;
    TQtCommandLine& operator=(const TQtCommandLine&) = delete;

    // For the application object, which keeps both for its whole life.
    int& Count() { return count_; }
    char** Values() { return values_; }

private:
    std::string name_;
    int count_ = 1;
    char* values_[2];
};

// Catches every exception that an event handler lets through, so that none crosses the event
// loop, and reports it: the user goes on or ends the program.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The one report of unexpected failures. Ends the event loop when the user chooses to quit.
void ReportUnexpectedFailure(const QString& what);

// Call before the application object exists: Qt's own settings (the file dialog keeps a history)
// go nowhere, because the program writes nothing to disk.
void KeepSettingsOffDisk();

// Makes the window font "Tahoma" available where the system's font lookup does not see it
// (Linux, from Wine's fonts). Without it Qt substitutes a similar sans-serif font.
void LoadInterfaceFont();

}  // namespace tessmoor
