// The replaceable texts of both windows, from the interface text file.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "app/WindowTexts.h"

class QWidget;

namespace tessmoor {

class TAboutForm;
class TMainForm;

// Texts of the file are cut after this many characters: no control shows more, and a longer one
// (a file of many megabytes) would cost the window time at every layout.
inline constexpr qsizetype kLongestInterfaceText = 1000;

// Where the interface text file is looked for, in this order: the program's directory (a
// portable copy carries its own texts), then the user's configuration folder where the system
// has one, so that a translation needs no write access to the program's directory.
std::vector<std::string> InterfaceTextFolders();

// Tessmoor.ini in the first of `folders` that holds one; that file is used whole, never merged
// with a later one. Where none holds one, the path in the first folder, which then reads as
// missing and gives the built-in texts.
std::string InterfaceTextFilePath(const std::vector<std::string>& folders);

// The interface text file as the program reads it: the lookup above over InterfaceTextFolders().
std::string InterfaceTextFilePath();

// The replaceable texts as read once from the interface text file, put in place window by
// window: whatever the file lacks has its built-in text, and every text is shown as plain text,
// never as markup.
class TInterfaceTexts {
public:
    // The built-in texts.
    TInterfaceTexts();

    // The texts of the file at `path`. A file that exists but cannot be read is reported to the
    // user (over `owner`), and then every text is the built-in one: the windows never end up
    // with the layout's texts or with empty indicator hints.
    static TInterfaceTexts Read(const std::string& path, QWidget* owner);

    // The main window's captions, hints and indicator hint texts, in the order of the text
    // table, and then the window's further texts (WindowTexts).
    void ApplyTo(TMainForm& mainForm) const;

    // The About window's title, captions, hints and credit lines, in the order of the text table.
    void ApplyTo(TAboutForm& aboutForm) const;

private:
    std::vector<QString> texts_;  // one for each entry of the text table, in its order
    TWindowTexts windowTexts_;
};

// Both windows' texts from the file at `path`, at once.
void ApplyInterfaceTexts(TMainForm& mainForm, TAboutForm& aboutForm, const std::string& path);

}  // namespace tessmoor
