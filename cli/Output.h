// The lines the console program prints, in the forms that coreutils' checkers read.
#pragma once

#include <string>

namespace tessmoor {

// "MD5 (FILE) = CHECKSUM", as `md5sum --tag` prints it.
std::string TaggedLine(const std::string& tag, const std::string& checksum, const std::string& file);
// "CHECKSUM  FILE", as `md5sum` prints it. Outside Windows, names with a backslash or a line
// feed are escaped as coreutils escapes them.
std::string PlainLine(const std::string& checksum, const std::string& file);

// The form in which the window compares checksums: every blank removed, letters in lower case.
std::string NormalisedChecksum(const std::string& text);

}  // namespace tessmoor
