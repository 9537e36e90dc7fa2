// Puts the replaceable texts of both windows in place, from the interface text file.
#pragma once

#include <string>
#include <vector>

namespace tessmoor {

class TAboutForm;
class TMainForm;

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

// Sets every replaceable caption, hint, indicator hint text and credit line, in the order of
// the text table, and then the window's further texts (WindowTexts), from the file at `path`;
// whatever the file lacks gets its built-in text, and every text is shown as plain text, never
// as markup. A file that exists but cannot be read is reported to the user, and then every text
// gets its built-in one: the windows never end up with the layout's texts or with empty
// indicator hints.
void ApplyInterfaceTexts(TMainForm& mainForm, TAboutForm& aboutForm, const std::string& path);

}  // namespace tessmoor
