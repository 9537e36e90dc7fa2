/*
 * Gets a taken job's checksums, or the exception that stands in their place: a failed look comes
 * first, then what a helper has already computed, and the file is opened and hashed on the calling
 * thread when there is neither.
 */
#include "cli/Hashing.h"

#include <optional>

#include "cli/Progress.h"

namespace tessmoor {

namespace {

TChecksums HashHere(TInputFile& input, const TFileJob& job, TConsole& console) {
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
        // Stopping the helpers can cure just a shortage of descriptors, so other failures go
        // straight to the caller, as does whatever the second open throws.
        if (!LacksDescriptors(error)) throw;
    }
    ahead.StopHelpers();
    return OpenForConsole(job.Path());
}

}  // namespace

TChecksums ChecksumsOf(TTakenJob& taken, TFilesAhead& ahead, TConsole& console) {
    if (taken.look.failure) throw *taken.look.failure;
    if (std::optional<THashedAhead>& hashed = taken.hashed) {
        if (hashed->error) std::rethrow_exception(hashed->error);
        return *hashed->sums;
    }
    // What is known is shown first: a FIFO's open waits for its writer, a large file takes a while.
    console.Flush();
    TInputFile input = OpenHere(taken.job, ahead);
    return HashHere(input, taken.job, console);
}

}  // namespace tessmoor
