/*
 * Runs one invocation of the console program, from parsed arguments to exit status. Run parses the
 * options, builds the one console that the later steps share, and then prints the help or the
 * version, checks lists or hashes files. In HashFiles jobs are queued ahead but taken by index, so
 * results come out in command-line order. A file that fails to hash is reported and the loop goes
 * on, while a write error leaves the loop and ends the run with status 2.
 */
#include "cli/Run.h"

#include <new>

#include "cli/Check.h"
#include "cli/Console.h"
#include "cli/FilesAhead.h"
#include "cli/Hashing.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "platform/Processors.h"
#include "platform/Terminal.h"

namespace tessmoor {

namespace {

constexpr int kSuccess = 0;
constexpr int kNoMatch = 1;
constexpr int kFailure = 2;

// A pasted checksum outranks a named algorithm: 40 digits ask for SHA1 alone. The dereference
// relies on a length of 32, 40 or 64, since any other gives an empty optional.
TAlgorithmSet AlgorithmsToPrint(const TCliOptions& options) {
    if (options.compareWith) return {*AlgorithmOfLength(options.compareWith->size())};
    if (options.algorithm) return {*options.algorithm};
    return TAlgorithmSet::All();
}

// "CHECKSUM  FILE" for one algorithm, "TAG (FILE) = CHECKSUM" for each with --tag or for all three.
std::string Printed(const TCliOptions& options, const TChecksums& sums, const std::string& file) {
    const TListForm form{options.binary, options.zero};
    if (options.algorithm && !options.tag) return PlainLine(ChecksumText(sums, *options.algorithm), file, form);
    std::string lines;
    // Must print no algorithm that AlgorithmsToPrint left out, because a checksum not asked for
    // stays zero and would appear as a real result.
    for (const TAlgorithm algorithm : {TAlgorithm::MD5, TAlgorithm::SHA1, TAlgorithm::SHA256})
        if (!options.algorithm || *options.algorithm == algorithm)
            lines += TaggedLine(TagOf(algorithm), ChecksumText(sums, algorithm), file, form);
    return lines;
}

// The checksum of the pasted value's length, which tells the algorithm.
bool Compared(const std::string& wanted, const TChecksums& sums, const std::string& file, TConsole& console) {
    const TAlgorithm algorithm = *AlgorithmOfLength(wanted.size());
    // An exact text comparison: ChecksumText gives lower case, so `wanted` has to be in lower case
    // already.
    const bool match = ChecksumText(sums, algorithm) == wanted;
    console.Print(ComparisonLine(TagOf(algorithm), file, match ? "match" : "mismatch"));
    return match;
}

int HashFiles(const TCliOptions& options, TConsole& console) {
    const TAlgorithmSet algorithms = AlgorithmsToPrint(options);
    int status = kSuccess;
    TFilesAhead ahead(UsableProcessorCount() - 1, [&console] { console.Flush(); });
    std::size_t added = 0;
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        // `added` carries over between rounds, so each file is queued once, and it runs ahead of
        // `index` as far as there is room.
        for (; added < options.files.size() && ahead.HasRoom(); ++added)
            ahead.Add({options.files[added].name, algorithms, options.files[added].path});
        // Declared outside the try because `file` refers into it and the handlers still use that
        // name.
        TTakenJob taken = ahead.Take(index);
        const std::string& file = taken.job.file;
        try {
            const TChecksums sums = ChecksumsOf(taken, ahead, console);
            if (options.compareWith) {
                if (!Compared(*options.compareWith, sums, file, console)) status = kNoMatch;
            } else {
                console.Print(Printed(options, sums, file));
            }
        } catch (const EWriteError&) {
            // Handlers are tried in order, so this one stands before the general one: a broken
            // output is no fault of this file and would spoil the later ones too.
            throw;
        } catch (const std::bad_alloc&) {
            console.OutOfMemory("hashing", file);
        } catch (const std::exception& error) {
            console.Message(FailureText(file, error));
            status = kFailure;
        }
    }
    return status;
}

int Run(const std::vector<TProgramArgument>& arguments, std::ostream& out, std::ostream& err, bool showProgress) {
    TCliOptions options;
    try {
        options = ParseOptions(arguments);
    } catch (const EUsageError& error) {
        err << "tessmoor-cli: " << error.what() << "\nTry 'tessmoor-cli --help' for more information.\n";
        return kFailure;
    }
    // With --status nothing at all is shown but the exit status.
    std::optional<TProgressTerminal> terminal;
    // Left empty, `terminal` keeps progress lines from being drawn.
    if (showProgress && !(options.check && options.checking.status))
        terminal = TProgressTerminal{StandardErrorColumns, StandardErrorTakesEscapes()};
    TConsole console(out, err, terminal);
    try {
        int status = kSuccess;
        if (options.help)
            console.Print(kUsageText);
        else if (options.version)
            console.Print("tessmoor-cli " TESSMOOR_VERSION "\n");
        else if (options.check)
            status = CheckLists(options, console);
        else
            status = HashFiles(options, console);
        // Flushed inside the try, so that a write error surfacing only now still turns the status
        // into 2.
        console.Flush();
        return status;
    } catch (const EWriteError& error) {
        err << "tessmoor-cli: write error: " << error.what() << "\n" << std::flush;
        return kFailure;
    } catch (const ERunEnded&) {
        return kFailure;  // the results so far and the message are written
    }
}

}  // namespace

// Run handles usage errors, write errors and an ended run itself; of what else escapes it, only
// memory exhaustion is turned into a status here.
int RunCli(const std::vector<TProgramArgument>& arguments, std::ostream& out, std::ostream& err, bool showProgress) {
    try {
        return Run(arguments, out, err, showProgress);
    } catch (const std::bad_alloc&) {
        // Where no part of the run could say what it was doing.
        err << "tessmoor-cli: Out of memory\n" << std::flush;
        return kFailure;
    }
}

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool showProgress) {
    std::vector<TProgramArgument> typed;
    for (const std::string& argument : arguments) typed.push_back({argument, std::nullopt});
    return RunCli(typed, out, err, showProgress);
}

}  // namespace tessmoor
