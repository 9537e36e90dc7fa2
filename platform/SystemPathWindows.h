// How a UTF-8 path from the user becomes the UTF-16 path that the Windows file functions take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessmoor {

struct TSystemPath {
    std::wstring text;
    // The system opens a device for this path although it is not written in the "\\.\" device
    // form: a reserved name such as NUL, CON, AUX or COM1 in any folder, and where the system
    // maps them so, also with an extension ("C:\src\aux.h").
    bool reservedDevice = false;
};

// The path in UTF-16 with "/" turned into "\", made absolute against the current directory, and
// in the "\\?\" form (or "\\?\UNC\" for a network share) when it is too long for the classic
// limit of 260 characters. Nothing for text that is not valid UTF-8 or holds a NUL, which the
// system would cut off and so open another file.
std::optional<TSystemPath> SystemPath(std::string_view utf8Path);

}  // namespace tessmoor
