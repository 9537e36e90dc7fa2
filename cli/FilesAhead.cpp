#include "cli/FilesAhead.h"

#include <utility>

namespace tessmoor {

TInputFile OpenForConsole(const std::string& file) {
    if (file == "-") return TInputFile::StandardInput();
    return TInputFile(file, TFileKinds::StreamsToo);
}

TFilesAhead::TFilesAhead(const std::vector<TFileJob>& jobs, unsigned helpers)
    : jobs_(jobs), slots_(jobs.size(), TSlot::Free), outcomes_(kLookAhead) {
    if (jobs.size() < 2) return;
    try {
        for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { Help(); });
    } catch (const std::exception&) {
        // Fewer helpers only means less speed: the caller hashes whatever is left.
    }
}

TFilesAhead::~TFilesAhead() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    moved_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

std::optional<THashedAhead> TFilesAhead::Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    if (slots_[index] == TSlot::Free) slots_[index] = TSlot::Left;
    front_ = index;
    moved_.notify_all();
    // While a helper is at this file, the caller hashes one further on instead of waiting.
    while (slots_[index] == TSlot::Busy) {
        if (const std::optional<std::size_t> further = ClaimNext(lock)) {
            lock.unlock();
            Hash(*further);
            lock.lock();
        } else {
            finished_.wait(lock);
        }
    }
    if (slots_[index] != TSlot::Taken) return std::nullopt;
    return std::exchange(OutcomeOf(index), std::nullopt);
}

std::optional<std::size_t> TFilesAhead::ClaimNext(const std::unique_lock<std::mutex>&) {
    while (next_ < slots_.size() && slots_[next_] != TSlot::Free) ++next_;
    if (stop_ || next_ == slots_.size() || next_ >= front_ + kLookAhead) return std::nullopt;
    slots_[next_] = TSlot::Busy;
    return next_++;
}

void TFilesAhead::Help() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (const std::optional<std::size_t> index = ClaimNext(lock)) {
            lock.unlock();
            Hash(*index);
            lock.lock();
        } else if (next_ == slots_.size()) {
            return;
        } else {
            moved_.wait(lock);  // far enough ahead of the caller
        }
    }
}

void TFilesAhead::Hash(std::size_t index) {
    std::optional<THashedAhead> outcome;
    const TFileJob& job = jobs_[index];
    // Standard input is read in command-line order, by the caller alone.
    if (job.file != "-") {
        try {
            TInputFile input = OpenForConsole(job.file);
            const std::optional<TFileStamp>& stamp = input.StampAtOpen();
            if (!stamp) {
                outcome.emplace().opened = std::move(input);
            } else if (stamp->size < kThreadedChecksumsFromSize) {
                TChecksumOptions options;
                options.algorithms = job.algorithms;
                options.threads = 1;
                outcome.emplace().sums = ComputeChecksums(input, options);
            }
        } catch (const std::exception&) {
            outcome.emplace().error = std::current_exception();
        }
    }
    {
        const std::lock_guard lock(mutex_);
        slots_[index] = outcome ? TSlot::Taken : TSlot::Left;
        OutcomeOf(index) = std::move(outcome);
    }
    finished_.notify_all();
}

}  // namespace tessmoor
