// The lines of checksum lists, in every form that md5sum, sha1sum, sha256sum and
// `openssl dgst` write, read by the rules of coreutils' checkers.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "digest/Checksums.h"

namespace tessmoor {

enum class TListLineKind {
    Checksum,   // a file and its checksum
    Skipped,    // empty, blank, or a comment starting with '#'
    Malformed,  // anything else
};

struct TListLine {
    TListLineKind kind = TListLineKind::Malformed;
    std::string_view file;  // within the line that was parsed
    TAlgorithm algorithm = TAlgorithm::SHA256;
    std::string checksum;  // lower-case hexadecimal
};

// Reads the lines of one run's lists in order, as coreutils reads them:
//   CHECKSUM  FILE    CHECKSUM *FILE    CHECKSUM FILE   (32, 40 or 64 hexadecimal digits; the
//                                                        blank may be a tab)
//   MD5 (FILE) = CHECKSUM, SHA1 (...), SHA256 (...), with any blanks (or none) before "(", as
//   RHash pads its tags, and around "=" (the form of `openssl dgst`); FILE ends at the last ")"
// either of them after blanks and a backslash that says FILE holds the escapes \\, \n and \r.
// A carriage return before the line end is ignored. An unescaped FILE ends at a NUL byte, as in
// coreutils; in an escaped one a NUL makes the line malformed.
//
// "CHECKSUM FILE" with one blank and "CHECKSUM  FILE" cannot both be read from the same text:
// the first untagged line that is well formed decides for every later line of the run, as in
// coreutils. After a two-character line ("  " or " *"), a one-blank line is malformed; after a
// one-blank line, the second character of "CHECKSUM  FILE" is part of the name (" FILE").
class TListParser {
public:
    // `line` is without its line feed; an escaped name is unescaped in place, so the line's
    // bytes change. A list read from standard input cannot name "-", which is the list itself:
    // such a line is malformed.
    TListLine Parse(std::span<char> line, bool fromStandardInput = false);

private:
    enum class TUntaggedForm { Undecided, TwoCharacters, OneBlank };

    TListLine Untagged(std::span<char> line, bool escaped, bool fromStandardInput);

    TUntaggedForm form_ = TUntaggedForm::Undecided;
};

}  // namespace tessmoor
