// The one-pass routine with every number of threads: the same digests as the three engines,
// however the source delivers its bytes, and a clean stop on cancel and on a failing read.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "digest/Checksums.h"
#include "platform/File.h"
#include "EngineChecksums.h"
#include "RandomBytes.h"
#include "TemporaryFolder.h"

namespace tessmoor {
namespace {

using test::EngineChecksums;
using test::RandomBytes;

constexpr std::size_t kMiB = std::size_t{1} << 20;
// The tests run their whole scenario once for each of these counts, with a new source each time,
// because a source cannot be rewound.
const unsigned kThreadCounts[] = {1, 2, 3, 4};

// Bytes from memory, as a file or a pipe delivers them: whole requests, or pieces of any size
// below them. It can fail or ask for a cancel once `trigger` bytes have gone out.
class TMemorySource {
public:
    explicit TMemorySource(const std::vector<std::uint8_t>& bytes, bool shortReads = false)
        : bytes_(bytes), shortReads_(shortReads) {}

    std::size_t Read(void* buffer, std::size_t size) {
        ++reads_;
        // The trigger is compared with what went out before this call, so the read that crosses it
        // still succeeds and the next one acts. With requests of 1 MiB and a trigger at 5 MiB +
        // 100, the sixth read brings the total to 6 MiB and the seventh throws.
        if (delivered_ >= trigger_) {
            // A cancel only sets the flag: this read and later ones still deliver bytes, so
            // stopping is left to the routine under test.
            if (cancel_) *cancel_ = true;
            if (failure_) throw EInOutError(*failure_, 5);
        }
        // Once everything has gone out this is 0, which tells the caller that the source has
        // ended.
        std::size_t count = std::min(size, bytes_.size() - delivered_);
        // The result lies between 1 and count, so a short read cannot pass for the end: a count of
        // 64 gives 1 to 64 bytes. Testing count first also keeps the remainder from dividing by
        // zero.
        if (shortReads_ && count > 1) count = 1 + pieces_() % count;
        std::copy_n(bytes_.data() + delivered_, count, static_cast<std::uint8_t*>(buffer));
        delivered_ += count;
        return count;
    }

    // Shares its trigger with CancelAt, so the later of the two calls sets the offset for both.
    void FailAt(std::size_t offset, std::string text) {
        trigger_ = offset;
        failure_ = std::move(text);
    }
    void CancelAt(std::size_t offset, std::atomic<bool>& cancel) {
        trigger_ = offset;
        cancel_ = &cancel;
    }
    std::size_t Delivered() const { return delivered_; }
    std::size_t Reads() const { return reads_; }

private:
    // Held by reference: the vector must outlive the source.
    const std::vector<std::uint8_t>& bytes_;
    bool shortReads_;
    // The fixed seed gives the same sequence of random numbers in each run, so a failure with
    // short reads can be repeated.
    std::minstd_rand pieces_{7};
    std::size_t delivered_ = 0;
    std::size_t reads_ = 0;
    // Out of reach for delivered_, so a plain source neither fails nor cancels.
    std::size_t trigger_ = SIZE_MAX;
    std::optional<std::string> failure_;
    std::atomic<bool>* cancel_ = nullptr;
};

// The source is captured by reference, so the caller can ask it afterwards how much was read.
TChecksums Compute(TMemorySource& source, std::size_t total, TChecksumOptions options) {
    return ComputeSourceChecksums([&source](void* buffer, std::size_t size) { return source.Read(buffer, size); },
                                  total, options);
}

TChecksumOptions WithThreads(unsigned threads) {
    TChecksumOptions options;
    options.threads = threads;
    return options;
}

// 63, 64 and 65 bytes lie around the 64-byte block of all three hashes, and 5 MiB + 7 needs more
// chunks than the ring holds, ending in a partial one.
TEST(ThreadedChecksums, EqualTheEnginesAroundBlockChunkAndRingBoundaries) {
    // The ring holds four chunks of 1 MiB: sizes around one chunk, a full ring, and beyond.
    const std::size_t sizes[] = {0, 1, 63, 64, 65, kMiB - 1, kMiB, kMiB + 1, 4 * kMiB, 4 * kMiB + 1, 5 * kMiB + 7};
    for (const std::size_t size : sizes) {
        const std::vector<std::uint8_t> content = RandomBytes(size);
        const TChecksums expected = EngineChecksums(content);
        for (const unsigned threads : kThreadCounts) {
            for (const bool shortReads : {false, true}) {
                TMemorySource source(content, shortReads);
                EXPECT_EQ(Compute(source, size, WithThreads(threads)), expected)
                    << size << " bytes, " << threads << " threads" << (shortReads ? ", short reads" : "");
            }
        }
    }
}

TEST(ThreadedChecksums, ReportProgressOnTheCallingThreadUpToTheEnd) {
    const std::vector<std::uint8_t> content = RandomBytes(6 * kMiB + 3);
    for (const unsigned threads : kThreadCounts) {
        TMemorySource source(content);
        TChecksumOptions options = WithThreads(threads);
        std::uint64_t last = 0;
        bool elsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        options.progress = [&](std::uint64_t done, std::optional<std::uint64_t> total) {
            // Strictly greater: a repeated count fails, and so does a first report of 0, as last
            // starts there.
            EXPECT_GT(done, last);
            EXPECT_EQ(total, content.size());
            // Gathered with |= so that one report from another thread is remembered to the end.
            elsewhere |= std::this_thread::get_id() != caller;
            last = done;
        };
        Compute(source, content.size(), options);
        // Fails too when no report came at all, since last is then still 0.
        EXPECT_EQ(last, content.size()) << threads << " threads";
        EXPECT_FALSE(elsewhere) << threads << " threads";
    }
}

TEST(ThreadedChecksums, CancelInTheMiddleStopsReadingAndGivesNoChecksums) {
    // Twice the limit checked below, so a run that ignored the cancel and read to the end would be
    // noticed.
    const std::vector<std::uint8_t> content = RandomBytes(16 * kMiB);
    for (const unsigned threads : kThreadCounts) {
        TMemorySource source(content);
        std::atomic<bool> cancel{false};
        source.CancelAt(3 * kMiB, cancel);
        TChecksumOptions options = WithThreads(threads);
        // The same flag that the source sets from inside a read.
        options.cancel = &cancel;
        EXPECT_THROW(Compute(source, content.size(), options), ECancelled) << threads << " threads";
        // The reading runs at most a ring ahead of the hashing.
        EXPECT_LE(source.Delivered(), 8 * kMiB) << threads << " threads";
    }
}

TEST(ThreadedChecksums, AReadErrorInTheMiddleIsRaisedAndNothingElse) {
    const std::vector<std::uint8_t> content = RandomBytes(12 * kMiB);
    const std::string text = "Unable to read file \"disk.iso\": Input/output error";
    for (const unsigned threads : kThreadCounts) {
        TMemorySource source(content);
        source.FailAt(5 * kMiB + 100, text);
        // Caught by hand rather than with EXPECT_THROW, because the message has to arrive
        // unchanged as well as the type.
        try {
            Compute(source, content.size(), WithThreads(threads));
            ADD_FAILURE() << "a failed read gave checksums, " << threads << " threads";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.what(), text) << threads << " threads";
        }
        // The source stops at the failure, so the total can reach 12 MiB only if reading went on
        // past it.
        EXPECT_LT(source.Delivered(), content.size()) << threads << " threads";
    }
}

TEST(ThreadedChecksums, AFailingProgressHandlerStopsTheRun) {
    const std::vector<std::uint8_t> content = RandomBytes(8 * kMiB);
    for (const unsigned threads : kThreadCounts) {
        TMemorySource source(content);
        TChecksumOptions options = WithThreads(threads);
        options.progress = [](std::uint64_t done, std::optional<std::uint64_t>) {
            // Reports below 2 MiB pass, so the exception comes with the run under way and has to
            // leave Compute with its type intact.
            if (done >= 2 * kMiB) throw std::runtime_error("window gone");
        };
        EXPECT_THROW(Compute(source, content.size(), options), std::runtime_error) << threads << " threads";
    }
}

// The file routine on the threaded path: the same digests as the engines, read once.
TEST(ThreadedChecksums, AFileGivesTheEngineDigestsWithEveryThreadCount) {
    const test::TTemporaryFolder folder;
    // More than four chunks of 1 MiB, and no whole number of 64-byte blocks.
    const std::vector<std::uint8_t> content = RandomBytes(5 * kMiB + 33);
    const std::string path = folder.Write("file.bin", content);
    const TChecksums expected = EngineChecksums(content);
    // 0 is tried only here, and must give the same digests as the explicit counts.
    for (const unsigned threads : {0u, 1u, 2u, 4u})
        EXPECT_EQ(ComputeChecksums(path, WithThreads(threads)), expected) << threads << " threads";
}

}  // namespace
}  // namespace tessmoor
