#include "cli/FilesAhead.h"

#include <exception>
#include <utility>

#include "platform/File.h"

namespace tessmoor {

TFilesAhead::TFilesAhead(const std::vector<std::string>& files, unsigned helpers)
    : files_(files), slots_(files.size(), TSlot::Free), outcomes_(files.size()) {
    if (files.size() < 2) return;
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
    for (std::thread& helper : helpers_) helper.join();
}

std::optional<THashedAhead> TFilesAhead::Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    if (slots_[index] == TSlot::Free) slots_[index] = TSlot::Left;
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
    if (slots_[index] != TSlot::Hashed) return std::nullopt;
    return std::move(outcomes_[index]);
}

std::optional<std::size_t> TFilesAhead::ClaimNext(const std::unique_lock<std::mutex>&) {
    while (next_ < slots_.size() && slots_[next_] != TSlot::Free) ++next_;
    if (stop_ || next_ == slots_.size()) return std::nullopt;
    slots_[next_] = TSlot::Busy;
    return next_++;
}

void TFilesAhead::Help() {
    std::unique_lock lock(mutex_);
    while (const std::optional<std::size_t> index = ClaimNext(lock)) {
        lock.unlock();
        Hash(*index);
        lock.lock();
    }
}

void TFilesAhead::Hash(std::size_t index) {
    THashedAhead outcome;
    bool hashed = false;
    const std::string& file = files_[index];
    if (file != "-") {
        try {
            TInputFile input(file);
            const std::optional<TFileStamp> stamp = input.Stamp();
            if (stamp && stamp->size < kThreadedChecksumsFromSize) {
                TChecksumOptions options;
                options.threads = 1;
                outcome.sums = ComputeChecksums(input, options);
                hashed = true;
            }
        } catch (const std::exception& error) {
            outcome.error = error.what();
            hashed = true;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        slots_[index] = hashed ? TSlot::Hashed : TSlot::Left;
        if (hashed) outcomes_[index] = std::move(outcome);
    }
    finished_.notify_all();
}

}  // namespace tessmoor
