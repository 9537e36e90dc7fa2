// The lines the console program prints, in the forms that coreutils' checkers read, and the way
// it names files in messages.
#pragma once

#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "digest/Checksums.h"

namespace tessmoor {

// How checksums are written, as coreutils' --binary and --zero ask.
struct TListForm {
    bool binary = false;  // "CHECKSUM *FILE": the mark of a file read in binary mode
    bool zero = false;    // each line ends in a NUL byte instead of a line feed, the name as it is
};

// In the lines that coreutils' checkers read, outside Windows a name holding a backslash, a line
// feed or a carriage return starts the line with a backslash and has those characters escaped
// as \\, \n and \r, as coreutils does; with `zero` names are written as they are.
// "MD5 (FILE) = CHECKSUM", as `md5sum --tag` prints it.
std::string TaggedLine(const std::string& tag, const std::string& checksum, const std::string& file,
                       TListForm form = {});
// "CHECKSUM  FILE", as `md5sum` prints it.
std::string PlainLine(const std::string& checksum, const std::string& file, TListForm form = {});

// Verdicts and messages are read by people on a terminal, where a name must not show what it is
// not: a name that holds a control character (C0, DEL, C1), bytes that are not UTF-8 text or,
// outside Windows, a backslash is shown in the shell's quoted form that coreutils' messages use,
// 'a'$'\n''b' or 'a\b'; any other name, blanks and all, as it is. No two names give the same text.
// "TAG (FILE): VERDICT", the outcome of comparing one checksum of FILE.
std::string ComparisonLine(const std::string& tag, const std::string& file, const std::string& verdict);
// "FILE: VERDICT", as `md5sum -c` prints it.
std::string VerdictLine(std::string_view file, std::string_view verdict);
// The same, written to `out` piece by piece: a name of any length is never copied.
void WriteVerdictLine(std::ostream& out, std::string_view file, std::string_view verdict);
// A file name for a message: "NAME" in double quotes, or shell-quoted as above.
std::string MessageName(std::string_view file);
void WriteMessageName(std::ostream& out, std::string_view file);
// The text of a failure for standard error, its file named by MessageName.
std::string MessageOf(const std::exception& error);
// The same for a failure while `file` was opened or read, which names the file also when the
// failure itself does not ("Unable to read file "FILE": REASON").
std::string FailureText(std::string_view file, const std::exception& error);

// The name of an algorithm as the tagged form writes it: "MD5", "SHA1", "SHA256".
const char* TagOf(TAlgorithm algorithm);
// The algorithm whose checksum has `digits` hexadecimal digits (32, 40, 64).
std::optional<TAlgorithm> AlgorithmOfLength(std::size_t digits);
// Lower-case hexadecimal text of the one asked checksum in `sums`.
std::string ChecksumText(const TChecksums& sums, TAlgorithm algorithm);

// A pasted checksum in the form it is compared in: white space of every kind (Unicode's white
// space, zero-width spaces and joiners, byte order marks) removed, letters in lower case. Nothing
// unless the rest is 32, 40 or 64 hexadecimal digits.
std::optional<std::string> PastedChecksum(const std::string& text);

}  // namespace tessmoor
