// What the user asked the console program to do.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "digest/Checksums.h"
#include "platform/Arguments.h"

namespace tessmoor {

// How --check reports, as in coreutils: of --quiet, --status and --warn the last one given holds.
struct TCheckOptions {
    bool quiet = false;          // no line for a file that matched
    bool status = false;         // no output at all: the exit status tells
    bool warn = false;           // a warning for each malformed line
    bool strict = false;         // a malformed line fails the check
    bool ignoreMissing = false;  // a listed file that does not exist is no failure
};

// A file or list named on the command line: by the name shown, and the path opened, which differ
// for a name that a wildcard matched (its literal form).
struct TNamedFile {
    std::string name;
    std::string path;  // "-": standard input
};

struct TCliOptions {
    std::optional<TAlgorithm> algorithm;     // --md5, --sha1, --sha256; nothing: all three
    std::optional<std::string> compareWith;  // --compare CHECKSUM, in the form PastedChecksum gives
    bool check = false;                      // --check: the files are checksum lists
    TCheckOptions checking;
    bool tag = false;     // --tag: "SHA256 (FILE) = CHECKSUM" also for one algorithm
    bool binary = false;  // --binary: "CHECKSUM *FILE"; --text puts back "CHECKSUM  FILE"
    bool zero = false;    // --zero: lines end in NUL bytes, names as they are
    std::vector<TNamedFile> files;  // standard input ("-") when none was given
    bool help = false;
    bool version = false;
};

// Thrown for a command line that makes no sense; the text says why.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arguments without the program name, read in order as coreutils reads them: long options may
// be shortened to any unambiguous start, and take their value as "--compare VALUE" or
// "--compare=VALUE"; short ones may be grouped ("-cw"); "--" ends the options. The first --help
// or --version ends the reading (what follows is not looked at), unless an error came before it.
// A name that a wildcard matched is a file wherever it stands.
TCliOptions ParseOptions(const std::vector<TProgramArgument>& arguments);

extern const char* const kUsageText;

}  // namespace tessmoor
