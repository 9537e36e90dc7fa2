// Puts the replaceable texts of both windows in place, from the interface text file.
#pragma once

#include <string>

namespace tessmoor {

class TAboutForm;
class TMainForm;

// The interface text file: Tessmoor.ini in the program's directory.
std::string InterfaceTextFilePath();

// Sets every replaceable caption, hint, indicator hint text and credit line, in the order of
// the text table, from the file at `path`; whatever the file lacks gets its built-in text, and
// every text is shown as plain text, never as markup. A file that exists but cannot be read is
// reported to the user, and then every text gets its built-in one: the windows never end up
// with the layout's texts or with empty indicator hints.
void ApplyInterfaceTexts(TMainForm& mainForm, TAboutForm& aboutForm, const std::string& path);

}  // namespace tessmoor
