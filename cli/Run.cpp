#include "cli/Run.h"

#include <new>

#include "cli/Check.h"
#include "cli/Console.h"
#include "cli/FilesAhead.h"
#include "cli/Hashing.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "platform/Processors.h"

namespace tessmoor {

namespace {

constexpr int kSuccess = 0;
constexpr int kNoMatch = 1;
constexpr int kFailure = 2;

TAlgorithmSet AlgorithmsToPrint(const TCliOptions& options) {
    if (options.compareWith) return {*AlgorithmOfLength(options.compareWith->size())};
    if (options.algorithm) return {*options.algorithm};
    return TAlgorithmSet::All();
}

std::string Printed(const TCliOptions& options, const TChecksums& sums, const std::string& file) {
    if (options.algorithm) return PlainLine(ChecksumText(sums, *options.algorithm), file);
    std::string lines;
    for (const TAlgorithm algorithm : {TAlgorithm::MD5, TAlgorithm::SHA1, TAlgorithm::SHA256})
        lines += TaggedLine(TagOf(algorithm), ChecksumText(sums, algorithm), file);
    return lines;
}

// The checksum of the pasted value's length, which tells the algorithm.
bool Compared(const std::string& wanted, const TChecksums& sums, const std::string& file, TConsole& console) {
    const TAlgorithm algorithm = *AlgorithmOfLength(wanted.size());
    const bool match = ChecksumText(sums, algorithm) == wanted;
    console.Print(ComparisonLine(TagOf(algorithm), file, match ? "match" : "mismatch"));
    return match;
}

int HashFiles(const TCliOptions& options, TConsole& console) {
    const TAlgorithmSet algorithms = AlgorithmsToPrint(options);
    std::vector<TFileJob> jobs;
    jobs.reserve(options.files.size());
    for (const std::string& file : options.files) jobs.push_back({file, algorithms});

    int status = kSuccess;
    TFilesAhead ahead(jobs, UsableProcessorCount() - 1);
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        const std::string& file = jobs[index].file;
        try {
            const TChecksums sums = ChecksumsOf(jobs, index, ahead, console);
            if (options.compareWith) {
                if (!Compared(*options.compareWith, sums, file, console)) status = kNoMatch;
            } else {
                console.Print(Printed(options, sums, file));
            }
        } catch (const EWriteError&) {
            throw;
        } catch (const std::bad_alloc&) {
            console.Message("Out of memory while hashing " + MessageName(file));
            status = kFailure;
        } catch (const std::exception& error) {
            console.Message(MessageOf(error));
            status = kFailure;
        }
    }
    return status;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool showProgress) {
    TCliOptions options;
    try {
        options = ParseOptions(arguments);
    } catch (const EUsageError& error) {
        err << "tessmoor-cli: " << error.what() << "\nTry 'tessmoor-cli --help' for more information.\n";
        return kFailure;
    }
    TConsole console(out, err, showProgress);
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
        console.Flush();
        return status;
    } catch (const EWriteError& error) {
        err << "tessmoor-cli: write error: " << error.what() << "\n";
        return kFailure;
    }
}

}  // namespace tessmoor
