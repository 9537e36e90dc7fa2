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

// "MD5 (FILE) = CHECKSUM", as `md5sum --tag` prints it.
std::string TaggedLine(const std::string& tag, const std::string& checksum, const std::string& file);
// "CHECKSUM  FILE", as `md5sum` prints it.
std::string PlainLine(const std::string& checksum, const std::string& file);
// "TAG (FILE): VERDICT", the outcome of comparing one checksum of FILE.
std::string ComparisonLine(const std::string& tag, const std::string& file, const std::string& verdict);
// "FILE: VERDICT", as `md5sum -c` prints it.
// Outside Windows, a name holding a backslash, a line feed or a carriage return starts the line
// with a backslash and has those characters escaped, as coreutils does; in a verdict only a name
// holding a line end is escaped.
std::string VerdictLine(std::string_view file, std::string_view verdict);
// The same, written to `out` piece by piece: a name of any length is never copied.
void WriteVerdictLine(std::ostream& out, std::string_view file, std::string_view verdict);

// A file name for a message on a terminal: "NAME" in double quotes, or, when it holds control
// characters that could drive the terminal, shell-quoted as coreutils does: 'no'$'\n''such'.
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

// A pasted checksum in the form it is compared in: white space (also no-break and zero-width
// spaces and byte order marks) removed, letters in lower case. Nothing unless the rest is 32, 40
// or 64 hexadecimal digits.
std::optional<std::string> PastedChecksum(const std::string& text);

}  // namespace tessmoor
