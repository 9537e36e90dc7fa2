/*
 * Turns the argument list into one options record, or throws a usage error that says why it
 * cannot. Each argument is sorted into a file, a long option or a group of short ones, and both
 * kinds of option end in the same step that records their effect. Conflicts that depend on the
 * whole command line wait until the last argument is read, because a later option may undo an
 * earlier one. Reading stops early at a request for help or the version, and that final check is
 * then skipped.
 */
#include "cli/Options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "cli/Output.h"

namespace tessmoor {

// Several promises in this text are kept by the parser below, such as the last of --quiet,
// --status and --warn holding and --text being refused after --tag, so a change to one side needs
// the same change on the other.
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
    "                           or without --tag, of openssl dgst and of rhash --bsd\n"
    "\n"
    "The following options shape the printed checksums, as in coreutils:\n"
    "      --tag                \"SHA256 (FILE) = CHECKSUM\" also with --md5, --sha1, --sha256\n"
    "  -b, --binary             \"CHECKSUM *FILE\": the mark of binary mode (every file is\n"
    "                           read as bytes, whatever the mode)\n"
    "  -t, --text               \"CHECKSUM  FILE\", the default; not after --tag\n"
    "  -z, --zero               end each line with a NUL byte, not a line feed, and write\n"
    "                           names as they are (lists with them cannot be checked)\n"
    "\n"
    "The following options are useful only when checking checksums:\n"
    "      --ignore-missing     don't fail or report status for missing files\n"
    "      --quiet              don't print OK for each successfully checked file\n"
    "      --status             don't output anything, the exit status tells\n"
    "      --strict             exit non-zero for improperly formatted checksum lines\n"
    "  -w, --warn               warn about improperly formatted checksum lines\n"
    "Of --quiet, --status and --warn the last one given holds.\n"
    "\n"
    "      --help               show this text and exit\n"
    "      --version            show the version and exit\n"
    "The first of --help and --version given is done; what follows it is not read.\n"
    "\n"
    "A FILE is a regular file, whose content must not change while it is read, or a pipe\n"
    "or device (including -), read as a stream to its end. A list names files relative to\n"
    "the current folder. On Windows, * and ? outside quotes match files in their folder,\n"
    "taken in the order of their names, ignoring case.\n"
    "\n"
    "Files are read in the order they are named, each as if the one before it had been\n"
    "read to its end: small files are read ahead on the spare cores, but nothing named\n"
    "after a stream (a pipe, -, /dev/stdin, <(command)) before the stream has ended.\n"
    "A list is read as it comes, each verdict printed as soon as it is known; lines that\n"
    "name one file within 16 lines of the first of them share one read of it, unless a\n"
    "stream is named between them. Unlike coreutils, a list may mix MD5, SHA-1 and\n"
    "SHA-256 lines; OpenSSL 3's tag SHA2-256 is read as SHA256, and RHash's padded tags\n"
    "(\"MD5   (FILE) = \") are read; blank lines and indented # lines are skipped, not\n"
    "counted as improperly formatted; a UTF-8 byte order mark at its start is skipped,\n"
    "and a UTF-16 list is refused as such.\n"
    "\n"
    "In verdicts and messages, a name that holds control characters, bytes that are not\n"
    "UTF-8 text or a backslash is shown shell-quoted, as in 'a'$'\\n''b': OK.\n"
    "\n"
    "Exit status: 0 success; 1 a checksum did not match, or --check found a list or a\n"
    "file that could not be read, no well-formed line in a list, or (with --strict) a\n"
    "malformed line; 2 a file could not be hashed, the output could not be written,\n"
    "memory ran out or the command line was wrong (where coreutils says 1 for a file it\n"
    "could not read).\n";

namespace {

// Long and short spellings are both mapped to these values, so an option acts the same however it
// was written.
enum class TOptionKind {
    MD5, SHA1, SHA256, Compare, Check, Tag, Binary, Text, Zero, IgnoreMissing, Quiet, Status, Strict, Warn, Help, Version
};

struct TLongOption {
    std::string_view name;
    TOptionKind kind;
    // Where this is set, the value may follow "=" or be the next argument; where it is not,
    // "=VALUE" is a usage error.
    bool takesValue = false;
};

// If a name is ever added that is the start of two others, it must stand before the second of
// them. Otherwise the lookup reports even its full spelling as ambiguous before it gets there.
constexpr TLongOption kLongOptions[] = {
    {"md5", TOptionKind::MD5},
    {"sha1", TOptionKind::SHA1},
    {"sha256", TOptionKind::SHA256},
    {"compare", TOptionKind::Compare, true},
    {"check", TOptionKind::Check},
    {"tag", TOptionKind::Tag},
    {"binary", TOptionKind::Binary},
    {"text", TOptionKind::Text},
    {"zero", TOptionKind::Zero},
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
    // The first option that starts with `name` is remembered, and a second one makes it ambiguous:
    // "sta" finds only status, while "st" fits status and strict and throws. An empty name, as in
    // "--=x", starts every entry and so throws at the second.
    const TLongOption* found = nullptr;
    for (const TLongOption& option : kLongOptions) {
        if (option.name == name) return option;
        // substr stops at the end of the option's name, so a given name that is longer compares
        // unequal instead of reading past it.
        if (option.name.substr(0, name.size()) != name) continue;
        if (found) throw EUsageError("option '--" + std::string(name) + "' is ambiguous");
        found = &option;
    }
    if (!found) throw EUsageError("unrecognized option '--" + std::string(name) + "'");
    return *found;
}

// Good for one Parse, as the collected options are not reset. It keeps a reference to the
// arguments, which must outlive it.
class TParser {
public:
    explicit TParser(const std::vector<TProgramArgument>& arguments) : arguments_(arguments) {}

    TCliOptions Parse() {
        bool optionsEnded = false;
        for (next_ = 0; next_ < arguments_.size();) {
            // The index moves on before the argument is handled, so that Long finds a separate
            // value at next_ and can step over it.
            const TProgramArgument& given = arguments_[next_++];
            const std::string& argument = given.text;
            // The order of these tests matters. A matched file named "-c" must be taken before its
            // dash is looked at, and after "--" even "--check" is a file. A lone "-" has to be
            // caught as a file too, or it would reach Short with no letters and vanish.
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
            // As in coreutils, the first of them is done at once: nothing after it counts.
            if (options_.help || options_.version) return options_;
        }
        // Since --help and --version return before this, they win over a bad combination such as
        // --tag --text, but not over an error thrown while an earlier argument was read.
        Validate();
        // The early return skips this as well, so `files` can be empty when help or version is
        // set.
        if (options_.files.empty()) options_.files.push_back({"-", "-"});
        return options_;
    }

private:
    void Long(std::string_view text) {
        // Only the first "=" splits, so a value may hold more of them. Without one, `equals` is
        // npos and the substr below takes the whole text as the name.
        const std::size_t equals = text.find('=');
        const TLongOption& option = LongOption(text.substr(0, equals));
        std::optional<std::string> value;
        if (equals != std::string_view::npos) {
            if (!option.takesValue)
                throw EUsageError("option '--" + std::string(option.name) + "' doesn't allow an argument");
            // "--compare=" gives an empty value here and does not reach for the next argument;
            // Apply then refuses it as no checksum.
            value = std::string(text.substr(equals + 1));
        } else if (option.takesValue) {
            // A value that is itself an option means the value was forgotten.
            if (next_ == arguments_.size() || (arguments_[next_].text.size() > 1 && arguments_[next_].text[0] == '-'))
                throw EUsageError("option '--" + std::string(option.name) + "' requires an argument");
            // Stepping past the value keeps Parse from taking it for a file as well.
            value = arguments_[next_++].text;
        }
        // `value` is set exactly when the option takes one, which Apply relies on when it
        // dereferences it.
        Apply(option.kind, value);
    }

    void Short(std::string_view letters) {
        // None of these letters may stand for an option that takes a value, because Short has none
        // to pass on.
        constexpr struct {
            char letter;
            TOptionKind kind;
        } kShortOptions[] = {{'c', TOptionKind::Check}, {'w', TOptionKind::Warn}, {'b', TOptionKind::Binary},
                             {'t', TOptionKind::Text}, {'z', TOptionKind::Zero}};
        // Letters act from left to right as if given apart: "-bt" leaves text mode and "-tb"
        // binary mode.
        for (const char letter : letters) {
            const auto* option = std::find_if(std::begin(kShortOptions), std::end(kShortOptions),
                                              [letter](const auto& option) { return option.letter == letter; });
            if (option == std::end(kShortOptions)) throw EUsageError(std::string("invalid option -- '") + letter + "'");
            Apply(option->kind, std::nullopt);
        }
    }

    // Records a single option. Apart from a malformed checksum and two different algorithms, which
    // throw here, combinations are left to Validate.
    void Apply(TOptionKind kind, const std::optional<std::string>& value) {
        switch (kind) {
        case TOptionKind::MD5: Choose(TAlgorithm::MD5); break;
        case TOptionKind::SHA1: Choose(TAlgorithm::SHA1); break;
        case TOptionKind::SHA256: Choose(TAlgorithm::SHA256); break;
        case TOptionKind::Compare:
            // The result is free of white space and in lower case, so it can be compared with
            // printed digests as text. A repeated --compare replaces the earlier one.
            options_.compareWith = PastedChecksum(*value);
            if (!options_.compareWith)
                throw EUsageError("--compare: '" + *value +
                                  "' is not a checksum: 32, 40 or 64 hexadecimal digits expected");
            break;
        case TOptionKind::Check: options_.check = true; break;
        // As in coreutils, --tag implies --binary, and --text after it is an error.
        case TOptionKind::Tag: options_.tag = true, binary_ = true; break;
        case TOptionKind::Binary: binary_ = true; break;
        // A later --tag or --binary sets this back to true, so --text --tag is accepted and --tag
        // --text is not.
        case TOptionKind::Text: binary_ = false; break;
        case TOptionKind::Zero: options_.zero = true; break;
        // This and --strict set their own field alone, so they add up with the reporting options
        // in any order.
        case TOptionKind::IgnoreMissing: CheckOnly("--ignore-missing").ignoreMissing = true; break;
        // The fields not named in the braces are false, which is how Report clears the other two.
        case TOptionKind::Quiet: Report("--quiet", {.quiet = true}); break;
        case TOptionKind::Status: Report("--status", {.status = true}); break;
        case TOptionKind::Strict: CheckOnly("--strict").strict = true; break;
        case TOptionKind::Warn: Report("--warn", {.warn = true}); break;
        case TOptionKind::Help: options_.help = true; break;
        case TOptionKind::Version: options_.version = true; break;
        }
    }

    void Choose(TAlgorithm algorithm) {
        // Naming the same algorithm twice is harmless. Two different ones throw at once, so a
        // --help after them is not reached.
        if (options_.algorithm && *options_.algorithm != algorithm)
            throw EUsageError("choose at most one of --md5, --sha1, --sha256");
        options_.algorithm = algorithm;
    }

    // --quiet, --status and --warn each set how much is reported, so the last one given wins.
    void Report(const char* name, const TCheckOptions& reporting) {
        TCheckOptions& checking = CheckOnly(name);
        // Just these three are copied: --quiet --strict --warn ends with warn and strict set and
        // quiet cleared.
        checking.quiet = reporting.quiet;
        checking.status = reporting.status;
        checking.warn = reporting.warn;
    }

    // Which options were given is checked once all are known.
    TCheckOptions& CheckOnly(const char* name) {
        // Only the latest name is kept, and it is the one the error message shows. The pointer is
        // stored as it is, so callers must pass text that lasts, as the string literals do.
        checkOnlyOption_ = name;
        return options_.checking;
    }

    // In coreutils' order, then this program's own.
    void Validate() {
        // An unset binary_ does not equal false, so this is true only when --text came after
        // --tag, which had set it to true.
        if (options_.tag && binary_ == false) throw EUsageError("--tag does not support --text mode");
        if (options_.check && options_.zero)
            throw EUsageError("the --zero option is not supported when verifying checksums");
        // This has to come before the test of binary_: --tag sets that too, and --check --tag
        // would otherwise be blamed on --binary and --text.
        if (options_.check && options_.tag) throw EUsageError("the --tag option is meaningless when verifying checksums");
        // Tests whether a mode was given, not which one, so --text is refused here even though it
        // is the default.
        if (options_.check && binary_)
            throw EUsageError("the --binary and --text options are meaningless when verifying checksums");
        options_.binary = binary_.value_or(false);
        if (checkOnlyOption_ && !options_.check)
            throw EUsageError(std::string("the ") + checkOnlyOption_ + " option is meaningful only when checking checksums");
        if (options_.check && options_.algorithm)
            throw EUsageError("--check takes the algorithm from each line; leave out --md5, --sha1, --sha256");
        if (options_.check && options_.compareWith) throw EUsageError("--check and --compare exclude each other");
        if (options_.compareWith) {
            // No file at all passes, since Parse then adds standard input as the one file.
            if (options_.files.size() > 1) throw EUsageError("--compare takes one file");
            if (options_.algorithm)
                throw EUsageError("--compare finds the algorithm from the checksum's length; leave out --md5, --sha1, --sha256");
            if (options_.tag || options_.zero || binary_)
                throw EUsageError("--compare prints a verdict, not a checksum; leave out --tag, --binary, --text, --zero");
        }
    }

    const std::vector<TProgramArgument>& arguments_;
    std::size_t next_ = 0;
    TCliOptions options_;
    std::optional<bool> binary_;  // given by --binary, --text or --tag
    // Null until an option that needs --check is seen; Validate uses it both as the sign that
    // there was one and as its name.
    const char* checkOnlyOption_ = nullptr;
};

}  // namespace

// The temporary parser lives until the call is done, and the result holds its own strings, so it
// does not depend on `arguments` afterwards.
TCliOptions ParseOptions(const std::vector<TProgramArgument>& arguments) { return TParser(arguments).Parse(); }

}  // namespace tessmoor
