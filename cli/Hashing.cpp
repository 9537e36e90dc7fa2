#include "cli/Hashing.h"

#include <optional>

#include "cli/Progress.h"

namespace tessmoor {

namespace {

TChecksums HashHere(TInputFile& input, const TFileJob& job, TConsole& console) {
    // Results so far are shown before a file that may take a while.
    console.Flush();
    TProgressLine progressLine(console.Err(), console.Terminal(), job.file);
    TChecksumOptions options;
    options.algorithms = job.algorithms;
    options.progress = [&](std::uint64_t done, std::optional<std::uint64_t> total) { progressLine.Update(done, total); };
    return ComputeChecksums(input, options);
}

TInputFile OpenHere(const TFileJob& job, TFilesAhead& ahead) {
    try {
        return OpenForConsole(job.Path());
    } catch (const EInOutError& error) {
        if (!LacksDescriptors(error)) throw;
    }
    ahead.StopHelpers();
    return OpenForConsole(job.Path());
}

}  // namespace

TChecksums ChecksumsOf(TTakenJob& taken, TFilesAhead& ahead, TConsole& console) {
    if (std::optional<THashedAhead>& hashed = taken.hashed) {
        if (hashed->error) std::rethrow_exception(hashed->error);
        if (hashed->sums) return *hashed->sums;
        return HashHere(*hashed->opened, taken.job, console);
    }
    TInputFile input = OpenHere(taken.job, ahead);
    return HashHere(input, taken.job, console);
}

}  // namespace tessmoor
