#include "cli/Hashing.h"

#include <optional>

#include "cli/Progress.h"

namespace tessmoor {

namespace {

TChecksums HashHere(TInputFile& input, const TFileJob& job, TConsole& console) {
    // Results so far are shown before a file that may take a while.
    console.Flush();
    TProgressLine progressLine(console.Err(), console.ShowsProgress(), job.file);
    TChecksumOptions options;
    options.algorithms = job.algorithms;
    options.progress = [&](std::uint64_t done, std::optional<std::uint64_t> total) { progressLine.Update(done, total); };
    return ComputeChecksums(input, options);
}

}  // namespace

TChecksums ChecksumsOf(const std::vector<TFileJob>& jobs, std::size_t index, TFilesAhead& ahead, TConsole& console) {
    const TFileJob& job = jobs[index];
    if (std::optional<THashedAhead> hashed = ahead.Take(index)) {
        if (hashed->error) std::rethrow_exception(hashed->error);
        if (hashed->sums) return *hashed->sums;
        return HashHere(*hashed->opened, job, console);
    }
    TInputFile input = OpenForConsole(job.file);
    return HashHere(input, job, console);
}

}  // namespace tessmoor
