#include "cli/FilesAhead.h"

#include <utility>

namespace tessmoor {

namespace {

// Waking a thread costs about as much as a small file takes: an idle helper is woken only when
// this many jobs wait, and the caller takes a job that waits alone itself.
constexpr std::size_t kWakeFrom = 4;

// What a helper makes of a job: nothing leaves it to the caller. Throws what opening or hashing
// threw.
std::optional<THashedAhead> HashedAhead(const TFileJob& job) {
    std::optional<THashedAhead> outcome;
    // Standard input is read in order, by the caller alone.
    if (job.Path() == "-") return outcome;
    TInputFile input = OpenForConsole(job.Path());
    const std::optional<TFileStamp>& stamp = input.StampAtOpen();
    if (!stamp) {
        outcome.emplace().opened = std::move(input);
    } else if (stamp->size < kThreadedChecksumsFromSize) {
        TChecksumOptions options;
        options.algorithms = job.algorithms;
        options.threads = 1;
        outcome.emplace().sums = ComputeChecksums(input, options);
    }
    return outcome;
}

}  // namespace

TInputFile OpenForConsole(const std::string& file) {
    if (file == "-") return TInputFile::StandardInput();
    return TInputFile(file, TFileKinds::StreamsToo);
}

TFilesAhead::TFilesAhead(unsigned helpers) : helperCount_(helpers) {}

TFilesAhead::~TFilesAhead() { StopHelpers(); }

void TFilesAhead::StartHelpers() {
    started_ = true;
    try {
        for (unsigned i = 0; i < helperCount_; ++i) helpers_.emplace_back([this] { Help(); });
    } catch (const std::exception&) {
        // No thread for it (a process limit, no memory for a stack): fewer helpers only means
        // less speed, and the caller hashes whatever is left.
    }
}

void TFilesAhead::StopHelpers() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
}

std::size_t TFilesAhead::Add(TFileJob job, bool held) {
    const std::size_t index = added_;
    {
        const std::lock_guard lock(mutex_);
        TSlot& slot = SlotOf(index);
        slot.job = std::move(job);
        slot.state = TState::Waiting;
        slot.outcome.reset();
        ++added_;
        if (!held) {
            released_ = added_;
            WakeHelper();
        }
    }
    // The first job is the caller's at once: helpers pay off from the second one.
    if (!started_ && added_ - taken_ >= 2) StartHelpers();
    return index;
}

void TFilesAhead::Extend(std::size_t index, TAlgorithm algorithm) {
    const std::lock_guard lock(mutex_);
    SlotOf(index).job.algorithms.Add(algorithm);
}

void TFilesAhead::Release(std::size_t end) {
    const std::lock_guard lock(mutex_);
    if (end <= released_) return;
    released_ = end;
    WakeHelper();
}

std::size_t TFilesAhead::Unclaimed() const {
    const std::size_t from = next_ > taken_ ? next_ : taken_;
    return released_ > from ? released_ - from : 0;
}

void TFilesAhead::WakeHelper() {
    if (idle_ > 0 && Unclaimed() >= kWakeFrom) work_.notify_one();
}

TTakenJob TFilesAhead::Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    TSlot& slot = SlotOf(index);
    if (slot.state == TState::Waiting) slot.state = TState::Left;
    if (released_ <= index) released_ = index + 1;
    // While a helper is at this file, the caller hashes one further on instead of waiting.
    while (slot.state == TState::Busy) {
        if (const std::optional<std::size_t> further = ClaimNext(lock)) {
            lock.unlock();
            Hash(*further);
            lock.lock();
        } else {
            callerWaits_ = true;
            finished_.wait(lock);
            callerWaits_ = false;
        }
    }
    TTakenJob taken{std::move(slot.job), slot.state == TState::Done ? std::move(slot.outcome) : std::nullopt};
    slot.outcome.reset();
    ++taken_;
    return taken;
}

std::optional<std::size_t> TFilesAhead::ClaimNext(const std::unique_lock<std::mutex>&) {
    if (next_ < taken_) next_ = taken_;
    while (next_ < released_ && SlotOf(next_).state != TState::Waiting) ++next_;
    if (stop_ || next_ == released_) return std::nullopt;
    SlotOf(next_).state = TState::Busy;
    return next_++;
}

void TFilesAhead::Help() noexcept {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (const std::optional<std::size_t> index = ClaimNext(lock)) {
            WakeHelper();  // more work than this one helper
            lock.unlock();
            const bool goOn = Hash(*index);
            lock.lock();
            if (!goOn) return;
        } else {
            ++idle_;
            work_.wait(lock);
            --idle_;
        }
    }
}

bool TFilesAhead::Hash(std::size_t index) noexcept {
    std::optional<THashedAhead> outcome;
    bool descriptorsLeft = true;
    try {
        outcome = HashedAhead(SlotOf(index).job);  // the slot is this thread's until it is marked
    } catch (const EInOutError& error) {
        // Without a descriptor the file is the caller's, who can wait for one.
        descriptorsLeft = !LacksDescriptors(error);
        if (descriptorsLeft) outcome.emplace().error = std::current_exception();
    } catch (...) {
        outcome.emplace().error = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        TSlot& slot = SlotOf(index);
        slot.state = outcome ? TState::Done : TState::Left;
        slot.outcome = std::move(outcome);
        if (callerWaits_) finished_.notify_one();
    }
    return descriptorsLeft;
}

}  // namespace tessmoor
