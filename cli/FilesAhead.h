// Small files of a long command line or list hashed ahead of the main loop on the spare
// processors, so that a folder of small files keeps every core busy. Large files and streams are
// left to the caller, which hashes each with every core and can show its progress.
#pragma once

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
    std::string file;
    TAlgorithmSet algorithms = TAlgorithmSet::All();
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

class TFilesAhead {
public:
    // Starts `helpers` threads (none for fewer than two files).
    TFilesAhead(const std::vector<TFileJob>& jobs, unsigned helpers);
    // Stops the helpers after their current file and waits for them.
    ~TFilesAhead();
    TFilesAhead(const TFilesAhead&) = delete;
    TFilesAhead& operator=(const TFilesAhead&) = delete;

    // The outcome for jobs[index] if a helper took it, waiting while one is at it; nothing if
    // the caller is to open and hash it. Call it once per index.
    std::optional<THashedAhead> Take(std::size_t index);

private:
    enum class TSlot { Free, Busy, Taken, Left };

    // Helpers stay within this many files of the caller, so that outcomes waiting to be taken
    // need little memory however long the command line.
    static constexpr std::size_t kLookAhead = 64;

    // The next file nobody has taken within reach, now marked busy; the caller holds the lock.
    std::optional<std::size_t> ClaimNext(const std::unique_lock<std::mutex>& lock);
    void Help();
    std::optional<THashedAhead>& OutcomeOf(std::size_t index) { return outcomes_[index % kLookAhead]; }
    // Hashes a small file into its slot, or leaves the slot to the caller; without the lock.
    void Hash(std::size_t index);

    const std::vector<TFileJob>& jobs_;
    std::mutex mutex_;
    std::condition_variable finished_;  // a helper finished a file
    std::condition_variable moved_;     // the caller moved on, or the helpers are to stop
    // Guarded by mutex_.
    std::vector<TSlot> slots_;
    std::vector<std::optional<THashedAhead>> outcomes_;  // kLookAhead of them, by index modulo
    std::size_t next_ = 0;
    std::size_t front_ = 0;  // the file the caller takes now
    bool stop_ = false;
    std::vector<std::thread> helpers_;
};

}  // namespace tessmoor
