#include "cli/FilesAhead.h"

#include <algorithm>
#include <utility>

namespace tessmoor {

namespace {

// Waking a thread costs about as much as a small file takes: an idle helper is woken only when
// this many jobs wait, and the caller takes a job that waits alone itself.
constexpr std::size_t kWakeFrom = 16;

// What the console finds a job's file to be; standard input is a stream.
TLook LookAtJob(const TFileJob& job) {
    if (job.Path() == "-") return {};
    return LookAt(job.Path());
}

}  // namespace

TInputFile OpenForConsole(const std::string& file) {
    if (file == "-") return TInputFile::StandardInput();
    return TInputFile(file, TFileKinds::StreamsToo);
}

TFilesAhead::TFilesAhead(unsigned helpers, std::function<void()> beforeWaiting)
    : helperCount_(helpers), beforeWaiting_(std::move(beforeWaiting)) {}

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
    // The slot's last job was taken, and no helper looks at a job before it is seen.
    TSlot& slot = SlotOf(index);
    slot.job = std::move(job);
    slot.look = {};
    slot.state = TState::Unseen;
    slot.outcome.reset();
    ++added_;
    LookAhead();
    if (slot.state == TState::Unseen || slot.look.kind == TLookKind::Stream) lastUncertain_ = index;
    if (!held) Release(added_);
    // The first job is the caller's at once: helpers pay off from the second one.
    if (!started_ && added_ - taken_ >= 2) StartHelpers();
    return index;
}

void TFilesAhead::LookAhead() {
    if (streamPending_ || looked_ == added_) return;
    std::size_t end = looked_;
    while (end < added_ && !streamPending_) {
        TSlot& slot = SlotOf(end);
        slot.look = LookAtJob(slot.job);
        if (slot.look.kind == TLookKind::Stream) {
            slot.state = TState::Left;
            streamPending_ = end;
        } else if (slot.look.kind == TLookKind::Refused || slot.look.size >= kThreadedChecksumsFromSize) {
            slot.state = TState::Left;
        } else {
            slot.state = TState::Waiting;
        }
        ++end;
    }
    looked_ = end;
    // Helpers learn of what they may not start yet when it is released.
    if (released_ > seen_) Publish();
}

void TFilesAhead::Publish() {
    std::unique_lock lock(mutex_);
    seen_ = looked_;
    WakeHelper(lock);
}

void TFilesAhead::Extend(std::size_t index, TAlgorithm algorithm) {
    const std::lock_guard lock(mutex_);
    SlotOf(index).job.algorithms.Add(algorithm);
}

void TFilesAhead::Release(std::size_t end) {
    if (end <= released_) return;
    std::unique_lock lock(mutex_);
    released_ = end;
    seen_ = looked_;
    WakeHelper(lock);
}

std::size_t TFilesAhead::Unclaimed() const {
    const std::size_t from = std::max(next_, taken_);
    const std::size_t end = std::min(released_, seen_);
    return end > from ? end - from : 0;
}

// The lock is let go first: a helper woken while it is held would only wait for it again.
void TFilesAhead::WakeHelper(std::unique_lock<std::mutex>& lock) {
    if (idle_ == 0 || Unclaimed() < kWakeFrom) return;
    lock.unlock();
    work_.notify_one();
    lock.lock();
}

TTakenJob TFilesAhead::Take(std::size_t index) {
    // Every job before this one has been read: a stream among them has ended.
    if (streamPending_ && *streamPending_ < index) streamPending_.reset();
    LookAhead();
    std::unique_lock lock(mutex_);
    TSlot& slot = SlotOf(index);
    released_ = std::max(released_, index + 1);
    seen_ = looked_;
    if (slot.state == TState::Waiting) {
        slot.state = TState::Busy;
        lock.unlock();
        bool lacksDescriptors = false;
        std::optional<THashedAhead> outcome = Hash(index, lacksDescriptors);
        lock.lock();
        Settle(lock, index, std::move(outcome));
    }
    bool shown = false;
    // While a helper is at this file, the caller hashes one further on instead of waiting.
    while (slot.state == TState::Busy) {
        if (const std::optional<std::size_t> further = ClaimNext(lock)) {
            lock.unlock();
            bool lacksDescriptors = false;
            std::optional<THashedAhead> outcome = Hash(*further, lacksDescriptors);
            lock.lock();
            Settle(lock, *further, std::move(outcome));
        } else if (beforeWaiting_ && !shown) {
            lock.unlock();
            beforeWaiting_();
            lock.lock();
            shown = true;
        } else {
            callerWaits_ = true;
            finished_.wait(lock);
            callerWaits_ = false;
        }
    }
    TTakenJob taken{std::move(slot.job), std::move(slot.look),
                    slot.state == TState::Done ? std::move(slot.outcome) : std::nullopt};
    slot.outcome.reset();
    ++taken_;
    return taken;
}

std::optional<std::size_t> TFilesAhead::ClaimNext(const std::unique_lock<std::mutex>&) {
    next_ = std::max(next_, taken_);
    const std::size_t end = std::min(released_, seen_);
    while (next_ < end && SlotOf(next_).state != TState::Waiting) ++next_;
    if (stop_ || next_ >= end) return std::nullopt;
    SlotOf(next_).state = TState::Busy;
    return next_++;
}

void TFilesAhead::Help() noexcept {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (const std::optional<std::size_t> index = ClaimNext(lock)) {
            WakeHelper(lock);  // more work than this one helper
            lock.unlock();
            bool lacksDescriptors = false;
            std::optional<THashedAhead> outcome = Hash(*index, lacksDescriptors);
            lock.lock();
            Settle(lock, *index, std::move(outcome));
            if (lacksDescriptors) return;  // the caller can wait for one; this helper stops
        } else {
            ++idle_;
            work_.wait(lock);
            --idle_;
        }
    }
}

std::optional<THashedAhead> TFilesAhead::Hash(std::size_t index, bool& lacksDescriptors) noexcept {
    // The slot is this thread's until it is settled.
    const TFileJob& job = SlotOf(index).job;
    const std::optional<TFileStamp>& looked = SlotOf(index).look.stamp;
    std::optional<THashedAhead> outcome;
    try {
        TInputFile input = looked ? TInputFile(job.Path(), *looked) : TInputFile(job.Path());
        TChecksumOptions options;
        options.algorithms = job.algorithms;
        options.threads = 1;
        try {
            outcome.emplace().sums = ComputeChecksums(input, options);
        } catch (...) {
            outcome.emplace().error = std::current_exception();
        }
    } catch (const EInOutError& error) {
        // A file that could not be opened is the caller's, who opens it in its turn and says what
        // it finds there; without a descriptor, the caller can wait for one.
        lacksDescriptors = LacksDescriptors(error);
    } catch (...) {
        outcome.emplace().error = std::current_exception();
    }
    return outcome;
}

void TFilesAhead::Settle(std::unique_lock<std::mutex>& lock, std::size_t index, std::optional<THashedAhead> outcome) {
    TSlot& slot = SlotOf(index);
    slot.state = outcome ? TState::Done : TState::Left;
    slot.outcome = std::move(outcome);
    if (!callerWaits_) return;
    lock.unlock();
    finished_.notify_one();
    lock.lock();
}

}  // namespace tessmoor
