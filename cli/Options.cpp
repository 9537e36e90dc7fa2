#include "cli/Options.h"

#include <stdexcept>

namespace tessmoor {

const char* const kUsageText =
    "Usage: tessmoor-cli [OPTION] FILE...\n"
    "Print the MD5, SHA-1 and SHA-256 checksums of each FILE, reading it once.\n"
    "With FILE -, read standard input.\n"
    "\n"
    "  --md5, --sha1, --sha256  print only that checksum, as \"CHECKSUM  FILE\",\n"
    "                           the form that md5sum -c, sha1sum -c, sha256sum -c read\n"
    "  --compare CHECKSUM       compare CHECKSUM (any case, blanks ignored) with the\n"
    "                           three checksums of one FILE; exit 0 when one matches\n"
    "  --help                   show this text\n"
    "  --version                show the version\n"
    "\n"
    "Exit status: 0 success, 1 no checksum matched (--compare), 2 a file could not be\n"
    "hashed or the command line was wrong.\n";

namespace {

void ChooseAlgorithm(TCliOptions& options, TAlgorithmChoice choice) {
    if (options.algorithm != TAlgorithmChoice::All && options.algorithm != choice)
        throw EUsageError("choose at most one of --md5, --sha1, --sha256");
    options.algorithm = choice;
}

}  // namespace

TCliOptions ParseOptions(const std::vector<std::string>& arguments) {
    TCliOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.rfind("--", 0) != 0) {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--md5") {
            ChooseAlgorithm(options, TAlgorithmChoice::MD5);
        } else if (argument == "--sha1") {
            ChooseAlgorithm(options, TAlgorithmChoice::SHA1);
        } else if (argument == "--sha256") {
            ChooseAlgorithm(options, TAlgorithmChoice::SHA256);
        } else if (argument == "--compare") {
            if (i + 1 == arguments.size()) throw EUsageError("--compare needs a checksum");
            options.compareWith = arguments[++i];
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            throw EUsageError("unknown option " + argument);
        }
    }
    if (options.help || options.version) return options;
    if (options.files.empty()) throw EUsageError("no file given");
    if (options.compareWith) {
        if (options.files.size() != 1) throw EUsageError("--compare takes exactly one file");
        if (options.algorithm != TAlgorithmChoice::All)
            throw EUsageError("--compare compares with all three checksums; leave out --md5, --sha1, --sha256");
    }
    return options;
}

}  // namespace tessmoor
