// Small files of a long command line or list hashed ahead of the main loop on the spare
// processors, so that a folder of small files keeps every core busy. Large files and streams are
// left to the caller, which hashes each with every core and can show its progress.
//
// The caller adds jobs as it learns of them, at most kLookAhead beyond the one it takes, and
// takes them in order; so the memory stays small however long the command line or list.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "digest/Checksums.h"
#include "platform/File.h"

namespace tessmoor {

// A file to hash for some algorithms; "-" is standard input.
struct TFileJob {
    std::string file;  // as shown
    TAlgorithmSet algorithms = TAlgorithmSet::All();
    std::string path = {};  // as opened, when not `file` itself (a name that a wildcard matched)
    const std::string& Path() const noexcept { return path.empty() ? file : path; }
};

// A file as the console opens it: standard input for "-", pipes and devices as streams.
TInputFile OpenForConsole(const std::string& file);

// What a helper made of one file: its checksums, the failure, or the file opened and left to
// the caller (a pipe cannot be opened twice).
struct THashedAhead {
    std::optional<TChecksums> sums;
    std::exception_ptr error;
    std::optional<TInputFile> opened;
};

// A job as the caller takes it: what a helper made of it, or nothing when the caller is to open
// and hash it itself.
struct TTakenJob {
    TFileJob job;
    std::optional<THashedAhead> hashed;
};

class TFilesAhead {
public:
    static constexpr std::size_t kLookAhead = 64;

    // Up to `helpers` threads, started once a second job waits; as many as the system gives.
    explicit TFilesAhead(unsigned helpers);
    // Stops the helpers after their current file and waits for them.
    ~TFilesAhead();
    TFilesAhead(const TFilesAhead&) = delete;
    TFilesAhead& operator=(const TFilesAhead&) = delete;

    // Fewer than kLookAhead jobs are added and not yet taken.
    bool HasRoom() const noexcept { return added_ - taken_ < kLookAhead; }
    // Adds the next job, when there is room; its index is the number of jobs added before it. A
    // held job waits for Release: until then no helper starts it, and Extend can still add to it.
    std::size_t Add(TFileJob job, bool held = false);
    void Extend(std::size_t index, TAlgorithm algorithm);
    // Helpers may start every job below `end`.
    void Release(std::size_t end);
    // The job `index`, waiting while a helper is at it (and meanwhile hashing one further on).
    // Jobs are taken in order, each once.
    TTakenJob Take(std::size_t index);
    // The helpers stop after their current file and are waited for: their descriptors are then
    // free for the caller. The caller hashes what is left.
    void StopHelpers();

private:
    enum class TState { Waiting, Busy, Done, Left };
    struct TSlot {
        TFileJob job;
        TState state = TState::Waiting;
        std::optional<THashedAhead> outcome;
    };

    TSlot& SlotOf(std::size_t index) { return slots_[index % kLookAhead]; }
    void StartHelpers();
    // The next job no one has started that helpers may take, now marked busy; with the lock held.
    std::optional<std::size_t> ClaimNext(const std::unique_lock<std::mutex>& lock);
    // Jobs that helpers may start and none has; with the lock held.
    std::size_t Unclaimed() const;
    // Wakes an idle helper when enough work waits for it; with the lock held.
    void WakeHelper();
    void Help() noexcept;
    // Hashes a small file into its slot, or leaves it to the caller; without the lock. False
    // when the file found no descriptor free: the helper then stops, one fewer at work.
    bool Hash(std::size_t index) noexcept;

    const unsigned helperCount_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;  // a job the caller waits for is done or left to it
    std::condition_variable work_;      // jobs wait for a helper, or the helpers are to stop
    // Guarded by mutex_; added_ and taken_ change only on the caller's thread.
    std::array<TSlot, kLookAhead> slots_;
    std::size_t added_ = 0;
    std::size_t taken_ = 0;
    std::size_t released_ = 0;
    std::size_t next_ = 0;  // no job below it is waiting for a helper
    unsigned idle_ = 0;     // helpers waiting for work
    bool callerWaits_ = false;
    bool stop_ = false;
    std::vector<std::thread> helpers_;
    bool started_ = false;
};

}  // namespace tessmoor
