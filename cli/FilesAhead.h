// Small files of a long command line or list hashed ahead of the main loop on the spare
// processors, so that a folder of small files keeps every core busy.
//
// Reading ahead changes no outcome: every file is looked at and read as if each job before it had
// been read to its end first. One rule says how, here and nowhere else:
// - a job's file is looked at (LookAt) only once every job before it is a regular file, or was
//   refused, or has been taken and read: nothing named after a stream (a pipe, a FIFO, a device,
//   standard input, /dev/fd/N) is looked at, let alone read, before the stream has ended;
// - helpers read small regular files only; streams and large files wait for the caller, who
//   takes the jobs in order, each once, and hashes large files with every core;
// - a later job may share an earlier job's read (MayJoin) only where no stream lies between.
//
// The caller adds jobs as it learns of them, at most kLookAhead beyond the one it takes; so the
// memory stays small however long the command line or list.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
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

// What a helper made of one small regular file: its checksums, or the failure of its read.
struct THashedAhead {
    std::optional<TChecksums> sums;
    std::exception_ptr error;
};

// A job as the caller takes it: what its file was found to be, and what a helper made of it.
// Nothing hashed: the caller opens and hashes it itself, in its turn (a stream, a large file, or
// one that a helper could not open); a refused file has its failure in `look`.
struct TTakenJob {
    TFileJob job;
    TLook look;
    std::optional<THashedAhead> hashed;
};

class TFilesAhead {
public:
    static constexpr std::size_t kLookAhead = 64;

    // Up to `helpers` threads, started once a second job waits; as many as the system gives.
    // `beforeWaiting` is called whenever the caller is about to wait for a helper, so that
    // everything known is shown first.
    explicit TFilesAhead(unsigned helpers, std::function<void()> beforeWaiting = {});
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
    // True when a job added now could share the read of job `index` without any observable
    // difference: no job added after it may be a stream, which could change its file.
    bool MayJoin(std::size_t index) const noexcept { return !lastUncertain_ || *lastUncertain_ <= index; }
    // Helpers may start every job below `end`.
    void Release(std::size_t end);
    // The job `index`, once every job before it was taken and has been read. A small regular file
    // that no helper has started is hashed here; while a helper is at this one, the caller hashes
    // one further on instead of waiting.
    TTakenJob Take(std::size_t index);
    // The helpers stop after their current file and are waited for: their descriptors are then
    // free for the caller. The caller hashes what is left.
    void StopHelpers();

private:
    enum class TState {
        Unseen,   // not looked at yet: a stream before it has not ended
        Waiting,  // a small regular file that a helper may read once released
        Busy,     // being read by a helper or by the caller
        Done,     // read: `outcome` holds what came of it
        Left,     // the caller's: a stream, a large or refused file, or one a helper could not open
    };
    struct TSlot {
        TFileJob job;
        TLook look;
        TState state = TState::Unseen;
        std::optional<THashedAhead> outcome;
    };

    TSlot& SlotOf(std::size_t index) { return slots_[index % kLookAhead]; }
    // Looks at the jobs not seen yet, in order, up to and including the first stream; none while
    // a stream before them is still to be read. On the caller's thread.
    void LookAhead();
    void StartHelpers();
    // The next job no one has started that helpers may take, now marked busy; with the lock held.
    std::optional<std::size_t> ClaimNext(const std::unique_lock<std::mutex>& lock);
    // Jobs that helpers may start and none has; with the lock held.
    std::size_t Unclaimed() const;
    // Wakes an idle helper when enough work waits for it; with the lock held.
    void WakeHelper(std::unique_lock<std::mutex>& lock);
    void Help() noexcept;
    // Hashes a small regular file, without the lock; nothing when it could not be opened, which
    // leaves it to the caller (`lacksDescriptors` then says whether no descriptor was free).
    std::optional<THashedAhead> Hash(std::size_t index, bool& lacksDescriptors) noexcept;
    // Marks what came of a job that was busy, and wakes the caller if it waits; with the lock held.
    void Settle(std::unique_lock<std::mutex>& lock, std::size_t index, std::optional<THashedAhead> outcome);
    // Lets the helpers see the jobs looked at so far.
    void Publish();

    const unsigned helperCount_;
    const std::function<void()> beforeWaiting_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;  // a job the caller waits for is done or left to it
    std::condition_variable work_;      // jobs wait for a helper, or the helpers are to stop
    // Guarded by mutex_, but for the slots at or above seen_, which only the caller touches. Only
    // the caller's thread changes added_, taken_, seen_ and released_, and reads them unlocked;
    // the members from looked_ to lastUncertain_ are the caller's alone.
    std::array<TSlot, kLookAhead> slots_;
    std::size_t added_ = 0;
    std::size_t taken_ = 0;
    std::size_t seen_ = 0;  // helpers know the jobs below it have been looked at
    std::size_t looked_ = 0;                    // every job below it has been looked at
    std::optional<std::size_t> streamPending_;  // a stream looked at and not yet read
    std::optional<std::size_t> lastUncertain_;  // the last job added that was a stream or unseen
    std::size_t released_ = 0;
    std::size_t next_ = 0;  // no job below it is waiting for a helper
    unsigned idle_ = 0;     // helpers waiting for work
    bool callerWaits_ = false;
    bool stop_ = false;
    std::vector<std::thread> helpers_;
    bool started_ = false;
};

}  // namespace tessmoor
