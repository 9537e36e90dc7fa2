// One line of a checksum list, in any of the forms that md5sum, sha1sum and sha256sum write.
#pragma once

#include <string>
#include <string_view>

#include "digest/Checksums.h"

namespace tessmoor {

enum class TListLineKind {
    Checksum,   // a file and its checksum
    Skipped,    // blank, or a comment starting with '#'
    Malformed,  // anything else
};

struct TListLine {
    TListLineKind kind = TListLineKind::Malformed;
    std::string file;
    TAlgorithm algorithm = TAlgorithm::SHA256;
    std::string checksum;  // lower-case hexadecimal
};

// `line` is without its line feed; a carriage return before it is ignored. Reads
//   CHECKSUM  FILE    CHECKSUM *FILE    (the algorithm from the length: 32, 40 or 64 digits)
//   MD5 (FILE) = CHECKSUM, SHA1 (...), SHA256 (...)
// either of them after a backslash that says FILE holds the escapes \\, \n and \r; hexadecimal
// digits in either case.
TListLine ParseListLine(std::string_view line);

}  // namespace tessmoor
