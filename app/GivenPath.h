// The path of the file to check as the path field shows it, and the name the window opens for it.
#pragma once

#include <QString>
#include <string>

namespace tessmoor {

// A typed or pasted path has the system's usual meaning. A path that the system gave (a file
// dialog, a drop, the command line) is opened by exactly the name it came with, as long as the
// field shows it unchanged: on Linux by the bytes of the name, also when they are not UTF-8 text
// (the field then shows replacement characters for them); on Windows in the literal form, in
// which a trailing dot or blank, or a name such as "nul.txt", stays as it is.
class TGivenPath {
public:
    TGivenPath() = default;  // the empty path, as if typed

    static TGivenPath Typed(const QString& text);
    // A name in the system's own form: the bytes of the name on Linux, UTF-8 on Windows.
    static TGivenPath FromSystem(const std::string& name);
    static TGivenPath FromSystem(const QString& text);

    const QString& Shown() const noexcept { return shown_; }
    // What the window opens and asks about.
    const std::string& Name() const noexcept { return name_; }
    bool GivenBySystem() const noexcept { return givenBySystem_; }

private:
    TGivenPath(QString shown, std::string name, bool givenBySystem);

    QString shown_;
    std::string name_;
    bool givenBySystem_ = false;
};

}  // namespace tessmoor
