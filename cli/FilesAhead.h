// Small files of a long command line hashed ahead of the main loop on the spare processors, so
// that a folder of small files keeps every core busy. Large files and standard input are left
// to the caller, which hashes each with every core and can show its progress.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "digest/Checksums.h"

namespace tessmoor {

// What a helper made of one file: its checksums, or the text of the failure.
struct THashedAhead {
    std::optional<TChecksums> sums;
    std::string error;
};

class TFilesAhead {
public:
    // Starts `helpers` threads (none for fewer than two files).
    TFilesAhead(const std::vector<std::string>& files, unsigned helpers);
    // Stops the helpers after their current file and waits for them.
    ~TFilesAhead();
    TFilesAhead(const TFilesAhead&) = delete;
    TFilesAhead& operator=(const TFilesAhead&) = delete;

    // The outcome for files[index] if a helper hashed it, waiting while one is at it; nothing if
    // the caller is to hash it. Call it once per index.
    std::optional<THashedAhead> Take(std::size_t index);

private:
    enum class TSlot { Free, Busy, Hashed, Left };

    // The next file nobody has taken, now marked busy; the caller holds the lock.
    std::optional<std::size_t> ClaimNext(const std::unique_lock<std::mutex>& lock);
    void Help();
    // Hashes a small file into its slot, or leaves the slot to the caller; without the lock.
    void Hash(std::size_t index);

    const std::vector<std::string>& files_;
    std::mutex mutex_;
    std::condition_variable finished_;
    // Guarded by mutex_.
    std::vector<TSlot> slots_;
    std::vector<THashedAhead> outcomes_;
    std::size_t next_ = 0;
    bool stop_ = false;
    std::vector<std::thread> helpers_;
};

}  // namespace tessmoor
