#include "cli/Output.h"

namespace tessmoor {

namespace {

// A name holding a backslash or a line feed would break the line format: like coreutils, such
// a line starts with a backslash and the two characters are written as escapes. On Windows the
// backslash separates folders and no name holds a line feed, so names are written as they are.
bool NeedsEscaping(const std::string& file) {
#ifdef _WIN32
    static_cast<void>(file);
    return false;
#else
    return file.find_first_of("\\\n") != std::string::npos;
#endif
}

std::string Escaped(const std::string& file) {
    std::string result;
    for (const char c : file) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else
            result += c;
    }
    return result;
}

}  // namespace

std::string TaggedLine(const std::string& tag, const std::string& checksum, const std::string& file) {
    if (NeedsEscaping(file)) return "\\" + tag + " (" + Escaped(file) + ") = " + checksum + "\n";
    return tag + " (" + file + ") = " + checksum + "\n";
}

std::string PlainLine(const std::string& checksum, const std::string& file) {
    if (NeedsEscaping(file)) return "\\" + checksum + "  " + Escaped(file) + "\n";
    return checksum + "  " + file + "\n";
}

std::string NormalisedChecksum(const std::string& text) {
    // ASCII lower-casing decides a match exactly as full Unicode lower-casing would: no other
    // character lower-cases to a hexadecimal digit.
    std::string result;
    for (const char c : text) {
        if (c == ' ') continue;
        result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return result;
}

}  // namespace tessmoor
