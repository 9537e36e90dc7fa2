#include "cli/Options.h"

#include <string_view>

#include "cli/Output.h"

namespace tessmoor {

const char* const kUsageText =
    "Usage: tessmoor-cli [OPTION]... [FILE]...\n"
    "  or:  tessmoor-cli --check [OPTION]... [LIST]...\n"
    "Print the MD5, SHA-1 and SHA-256 checksums of each FILE, reading it once, or check\n"
    "the checksums that each LIST names. With no FILE or LIST, or when it is -, read\n"
    "standard input.\n"
    "\n"
    "  --md5, --sha1, --sha256  compute and print only that checksum, as \"CHECKSUM  FILE\",\n"
    "                           the form that md5sum -c, sha1sum -c, sha256sum -c read\n"
    "  --compare CHECKSUM       compare CHECKSUM (32, 40 or 64 hexadecimal digits, any case,\n"
    "                           white space ignored) with the checksum of that length of\n"
    "                           one FILE; exit 0 when it matches, 1 when not\n"
    "  -c, --check              read checksum lists and check the files they name; lists\n"
    "                           may mix the forms of md5sum, sha1sum and sha256sum, with\n"
    "                           or without --tag, and of openssl dgst\n"
    "\n"
    "The following options are useful only when checking checksums:\n"
    "      --ignore-missing     don't fail or report status for missing files\n"
    "      --quiet              don't print OK for each successfully checked file\n"
    "      --status             don't output anything, the exit status tells\n"
    "      --strict             exit non-zero for improperly formatted checksum lines\n"
    "  -w, --warn               warn about improperly formatted checksum lines\n"
    "Of --quiet, --status and --warn the last one given holds.\n"
    "\n"
    "      --help               show this text\n"
    "      --version            show the version\n"
    "\n"
    "A FILE is a regular file, whose content must not change while it is read, or a pipe\n"
    "or device (including -), read as a stream to its end. A list names files relative to\n"
    "the current folder. On Windows, * and ? outside quotes match files in their folder,\n"
    "taken in the order of their names, ignoring case.\n"
    "\n"
    "A list is read as it comes, each verdict printed as soon as it is known; lines that\n"
    "name one file within 16 lines of each other share one read of it. Unlike coreutils,\n"
    "a list may mix MD5, SHA-1 and SHA-256 lines, and OpenSSL 3's tag SHA2-256 is read as\n"
    "SHA256; blank lines and indented # lines are skipped, not counted as improperly\n"
    "formatted; a UTF-8 byte order mark at its start is skipped, and a UTF-16 list is\n"
    "refused as such.\n"
    "\n"
    "Exit status: 0 success; 1 a checksum did not match, or --check found a file that\n"
    "could not be read or (with --strict) a malformed line; 2 a file could not be hashed,\n"
    "the output could not be written, memory ran out or the command line was wrong (where\n"
    "coreutils says 1 for a file it could not read).\n";

namespace {

enum class TOptionKind { MD5, SHA1, SHA256, Compare, Check, IgnoreMissing, Quiet, Status, Strict, Warn, Help, Version };

struct TLongOption {
    std::string_view name;
    TOptionKind kind;
    bool takesValue = false;
};

constexpr TLongOption kLongOptions[] = {
    {"md5", TOptionKind::MD5},
    {"sha1", TOptionKind::SHA1},
    {"sha256", TOptionKind::SHA256},
    {"compare", TOptionKind::Compare, true},
    {"check", TOptionKind::Check},
    {"ignore-missing", TOptionKind::IgnoreMissing},
    {"quiet", TOptionKind::Quiet},
    {"status", TOptionKind::Status},
    {"strict", TOptionKind::Strict},
    {"warn", TOptionKind::Warn},
    {"help", TOptionKind::Help},
    {"version", TOptionKind::Version},
};

// The option that `name` spells out or starts unambiguously.
const TLongOption& LongOption(std::string_view name) {
    const TLongOption* found = nullptr;
    for (const TLongOption& option : kLongOptions) {
        if (option.name == name) return option;
        if (option.name.substr(0, name.size()) != name) continue;
        if (found) throw EUsageError("option '--" + std::string(name) + "' is ambiguous");
        found = &option;
    }
    if (!found) throw EUsageError("unrecognized option '--" + std::string(name) + "'");
    return *found;
}

class TParser {
public:
    explicit TParser(const std::vector<TProgramArgument>& arguments) : arguments_(arguments) {}

    TCliOptions Parse() {
        bool optionsEnded = false;
        for (next_ = 0; next_ < arguments_.size();) {
            const TProgramArgument& given = arguments_[next_++];
            const std::string& argument = given.text;
            if (given.matchedFile)
                options_.files.push_back({argument, *given.matchedFile});
            else if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-')
                options_.files.push_back({argument, argument});
            else if (argument == "--")
                optionsEnded = true;
            else if (argument[1] == '-')
                Long(std::string_view(argument).substr(2));
            else
                Short(std::string_view(argument).substr(1));
        }
        if (options_.help || options_.version) return options_;
        Validate();
        if (options_.files.empty()) options_.files.push_back({"-", "-"});
        return options_;
    }

private:
    void Long(std::string_view text) {
        const std::size_t equals = text.find('=');
        const TLongOption& option = LongOption(text.substr(0, equals));
        std::optional<std::string> value;
        if (equals != std::string_view::npos) {
            if (!option.takesValue)
                throw EUsageError("option '--" + std::string(option.name) + "' doesn't allow an argument");
            value = std::string(text.substr(equals + 1));
        } else if (option.takesValue) {
            // A value that is itself an option means the value was forgotten.
            if (next_ == arguments_.size() || (arguments_[next_].text.size() > 1 && arguments_[next_].text[0] == '-'))
                throw EUsageError("option '--" + std::string(option.name) + "' requires an argument");
            value = arguments_[next_++].text;
        }
        Apply(option.kind, value);
    }

    void Short(std::string_view letters) {
        for (const char letter : letters) {
            if (letter == 'c')
                Apply(TOptionKind::Check, std::nullopt);
            else if (letter == 'w')
                Apply(TOptionKind::Warn, std::nullopt);
            else
                throw EUsageError(std::string("invalid option -- '") + letter + "'");
        }
    }

    void Apply(TOptionKind kind, const std::optional<std::string>& value) {
        switch (kind) {
        case TOptionKind::MD5: Choose(TAlgorithm::MD5); break;
        case TOptionKind::SHA1: Choose(TAlgorithm::SHA1); break;
        case TOptionKind::SHA256: Choose(TAlgorithm::SHA256); break;
        case TOptionKind::Compare:
            options_.compareWith = PastedChecksum(*value);
            if (!options_.compareWith)
                throw EUsageError("--compare: '" + *value +
                                  "' is not a checksum: 32, 40 or 64 hexadecimal digits expected");
            break;
        case TOptionKind::Check: options_.check = true; break;
        case TOptionKind::IgnoreMissing: CheckOnly("--ignore-missing").ignoreMissing = true; break;
        case TOptionKind::Quiet: Report("--quiet", {.quiet = true}); break;
        case TOptionKind::Status: Report("--status", {.status = true}); break;
        case TOptionKind::Strict: CheckOnly("--strict").strict = true; break;
        case TOptionKind::Warn: Report("--warn", {.warn = true}); break;
        case TOptionKind::Help: options_.help = true; break;
        case TOptionKind::Version: options_.version = true; break;
        }
    }

    void Choose(TAlgorithm algorithm) {
        if (options_.algorithm && *options_.algorithm != algorithm)
            throw EUsageError("choose at most one of --md5, --sha1, --sha256");
        options_.algorithm = algorithm;
    }

    // --quiet, --status and --warn each set how much is reported, so the last one given wins.
    void Report(const char* name, const TCheckOptions& reporting) {
        TCheckOptions& checking = CheckOnly(name);
        checking.quiet = reporting.quiet;
        checking.status = reporting.status;
        checking.warn = reporting.warn;
    }

    // Which options were given is checked once all are known.
    TCheckOptions& CheckOnly(const char* name) {
        checkOnlyOption_ = name;
        return options_.checking;
    }

    void Validate() const {
        if (checkOnlyOption_ && !options_.check)
            throw EUsageError(std::string("the ") + checkOnlyOption_ + " option is meaningful only when checking checksums");
        if (options_.check && options_.algorithm)
            throw EUsageError("--check takes the algorithm from each line; leave out --md5, --sha1, --sha256");
        if (options_.check && options_.compareWith) throw EUsageError("--check and --compare exclude each other");
        if (options_.compareWith) {
            if (options_.files.size() > 1) throw EUsageError("--compare takes one file");
            if (options_.algorithm)
                throw EUsageError("--compare finds the algorithm from the checksum's length; leave out --md5, --sha1, --sha256");
        }
    }

    const std::vector<TProgramArgument>& arguments_;
    std::size_t next_ = 0;
    TCliOptions options_;
    const char* checkOnlyOption_ = nullptr;
};

}  // namespace

TCliOptions ParseOptions(const std::vector<TProgramArgument>& arguments) { return TParser(arguments).Parse(); }

}  // namespace tessmoor
