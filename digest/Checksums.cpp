#include "digest/Checksums.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "digest/kernels/Dispatch.h"
#include "digest/kernels/SecureZero.h"
#include "platform/File.h"
#include "platform/Processors.h"

namespace tessmoor {

namespace {

// Large reads keep the system calls rare; a chunk is also the unit of progress and cancelling.
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
// Chunks in memory at once: the fastest checksum may run this many minus one ahead of the
// slowest, which keeps every thread busy while the memory stays a few megabytes.
constexpr std::size_t kRingSize = 4;
// One thread per checksum, and one more that mostly reads.
constexpr unsigned kMostThreads = 4;

void ThrowIfCancelled(const TChecksumOptions& options) {
    if (options.cancel && options.cancel->load(std::memory_order_relaxed)) throw ECancelled();
}

[[noreturn]] void ThrowChanged(const std::string& path) {
    throw EInOutError(TFileAction::Read, path, "The file changed while it was read", 0);
}

// In the order of TAlgorithm.
enum TStream : int { kMD5, kSHA1, kSHA256, kStreamCount };

// Some of the streams, in a fixed order; no allocation, as it is made for every small file.
class TStreamList {
public:
    void Add(TStream stream) { items_[count_++] = stream; }
    const TStream* begin() const { return items_.data(); }
    const TStream* end() const { return items_.data() + count_; }
    std::size_t Size() const { return count_; }
    TStream operator[](std::size_t index) const { return items_[index]; }

private:
    std::array<TStream, kStreamCount> items_{};
    std::size_t count_ = 0;
};

// The asked streams, costliest first: ties go to the costliest stream, which decides the total time.
TStreamList RankedStreams(TAlgorithmSet algorithms) {
    const std::array<TStream, kStreamCount> ranked = ShaBackend() == TBackend::ShaExtensions
                                                         ? std::array{kMD5, kSHA256, kSHA1}
                                                         : std::array{kSHA256, kSHA1, kMD5};
    TStreamList result;
    for (const TStream stream : ranked)
        if (algorithms.Has(static_cast<TAlgorithm>(stream))) result.Add(stream);
    return result;
}

// The checksums under way. Each is fed in order and by one thread at a time; different
// ones may be fed at once.
class TRunningChecksums {
public:
    explicit TRunningChecksums(TAlgorithmSet algorithms) : algorithms_(algorithms) {
        MDHashStart(md5_, TMDVariant::MD5);
        SHA1HashStart(sha1_);
        sha256_.Start();
    }
    TRunningChecksums(const TRunningChecksums&) = delete;
    TRunningChecksums& operator=(const TRunningChecksums&) = delete;
    // Finishing zeroes the states; a failed or cancelled run must not leave them behind either.
    ~TRunningChecksums() {
        SecureZero(md5_);
        SecureZero(sha1_);
    }

    void Feed(TStream stream, const std::uint8_t* bytes, std::size_t count) {
        const auto size = static_cast<std::uint32_t>(count);  // at most one chunk
        switch (stream) {
        case kMD5:
            MDHashFeed(md5_, bytes, size);
            break;
        case kSHA1:
            SHA1HashFeed(sha1_, bytes, size);
            break;
        case kSHA256:
            sha256_.Feed(bytes, size);
            break;
        case kStreamCount:
            break;
        }
    }

    // Those not asked for stay zero.
    TChecksums Finish() {
        TChecksums result;
        if (algorithms_.Has(TAlgorithm::MD5)) result.md5 = MDHashFinish(md5_);
        if (algorithms_.Has(TAlgorithm::SHA1)) result.sha1 = SHA1HashFinish(sha1_);
        if (algorithms_.Has(TAlgorithm::SHA256)) sha256_.Finish(result.sha256.data());
        return result;
    }

private:
    TAlgorithmSet algorithms_;
    TMDHashState md5_;
    TSHA1HashState sha1_;
    TSha256Component sha256_;
};

// Chunk buffers that are zeroed before they are given back: they held the file's content.
class TChunkBuffers {
public:
    explicit TChunkBuffers(std::size_t count, std::size_t size)
        : bytes_(new std::uint8_t[count * size]), size_(size) {}
    TChunkBuffers(const TChunkBuffers&) = delete;
    TChunkBuffers& operator=(const TChunkBuffers&) = delete;
    ~TChunkBuffers() { SecureZero(bytes_.get(), used_ * size_); }

    // Before the buffer is written: only buffers written are zeroed, so that memory which was
    // never needed is not touched at the end.
    void MarkUsed(std::size_t index) { used_ = std::max(used_, index + 1); }
    std::uint8_t* operator[](std::size_t index) { return bytes_.get() + index * size_; }
    std::size_t Size() const noexcept { return size_; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_;
    std::size_t used_ = 0;  // buffers written so far, from the first
};

// The whole source on the calling thread, one chunk at a time.
void HashInline(const TByteSource& source, std::optional<std::uint64_t> total,
                const TChecksumOptions& options, TRunningChecksums& sums) {
    const TStreamList streams = RankedStreams(options.algorithms);
    // A small file needs no megabyte of buffer; one byte more than its size lets the first read
    // see the end at once.
    const std::size_t bufferSize =
        total ? static_cast<std::size_t>(std::min<std::uint64_t>(*total + 1, kChunkSize)) : kChunkSize;
    TChunkBuffers buffer(1, bufferSize);
    buffer.MarkUsed(0);

    std::uint64_t done = 0;
    for (;;) {
        ThrowIfCancelled(options);
        const std::size_t count = source(buffer[0], bufferSize);
        if (count == 0) break;
        for (const TStream stream : streams) sums.Feed(stream, buffer[0], count);
        done += count;
        if (options.progress) options.progress(done, total);
    }
}

// The source read once into a ring of chunk buffers and hashed by several threads at a time.
//
// Chunk k lives in buffer k % kRingSize. Every checksum (a stream) goes through the chunks in
// order, one thread at a time; a buffer is read again once every stream is past its chunk. Any
// thread does whatever is most useful next: the stream furthest behind sets the pace, so it
// goes first; then reading, so the others never wait for data; then the other streams. With
// the SHA extensions this settles into MD5 on one core and the rest on another; without them,
// into SHA-256 on one core and the rest on another; with more cores, one stream per core.
class TPipeline {
public:
    TPipeline(const TByteSource& source, std::optional<std::uint64_t> total, const TChecksumOptions& options,
              TRunningChecksums& sums)
        : source_(source), total_(total), options_(options), sums_(sums), buffers_(kRingSize, kChunkSize),
          rankedStreams_(RankedStreams(options.algorithms)) {}

    // Rethrows the first failure of any thread.
    void Run(unsigned threadCount) {
        {
            TThreads helpers(*this);
            // A thread the system will not give (a process limit, no memory for its stack) only
            // means less speed: the work goes on with those started, down to this thread alone.
            for (unsigned i = 1; i < threadCount && helpers.TryStart(); ++i) {
            }
            Work(true);
        }
        ReportProgress();
        if (failure_) std::rethrow_exception(failure_);
        if (cancelled_) throw ECancelled();
    }

private:
    enum class TTaskKind { None, Read, Hash };
    struct TTask {
        TTaskKind kind = TTaskKind::None;
        TStream stream = kMD5;
        std::uint64_t chunk = 0;
    };

    // The helper threads; leaving the scope stops and joins them, also when starting one failed.
    class TThreads {
    public:
        explicit TThreads(TPipeline& pipeline) : pipeline_(pipeline) {}
        TThreads(const TThreads&) = delete;
        TThreads& operator=(const TThreads&) = delete;
        // Work is over, or failed to start: nothing is left for the helpers either way.
        ~TThreads() {
            pipeline_.Stop();
            for (std::thread& thread : threads_) thread.join();
        }
        bool TryStart() {
            try {
                threads_.emplace_back([this] { pipeline_.Work(false); });
                return true;
            } catch (const std::exception&) {
                return false;
            }
        }

    private:
        TPipeline& pipeline_;
        std::vector<std::thread> threads_;
    };

    void Stop() {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }

    // The loop of every thread; the calling thread also reports progress.
    void Work(bool reportsProgress) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!stop_ && options_.cancel && options_.cancel->load(std::memory_order_relaxed)) {
                cancelled_ = true;
                stop_ = true;
                changed_.notify_all();
            }
            if (stop_ || AllHashed()) return;
            if (reportsProgress && ProgressDue()) {
                lock.unlock();
                Guarded([this] { ReportProgress(); });
                lock.lock();
                continue;
            }

            const TTask task = NextTask();
            if (task.kind == TTaskKind::None) {
                changed_.wait(lock);
                continue;
            }
            if (task.kind == TTaskKind::Read) {
                reading_ = true;
                buffers_.MarkUsed(task.chunk % kRingSize);
            } else {
                busy_[task.stream] = true;
            }
            lock.unlock();

            std::size_t readCount = 0;
            const bool done = Guarded([&] { readCount = Perform(task); });

            lock.lock();
            if (task.kind == TTaskKind::Read)
                reading_ = false;
            else
                busy_[task.stream] = false;
            if (done) Complete(task, readCount);
            changed_.notify_all();
        }
    }

    // Runs `action`; a failure stops every thread and is kept for the caller.
    template <class TAction>
    bool Guarded(TAction&& action) {
        try {
            action();
            return true;
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            stop_ = true;
            changed_.notify_all();
            return false;
        }
    }

    TTask NextTask() const {
        const TStream behind = StreamFurthestBehind();
        if (Hashable(behind)) return {TTaskKind::Hash, behind, nextChunk_[behind]};
        if (!ended_ && !reading_ && chunksRead_ < nextChunk_[behind] + kRingSize)
            return {TTaskKind::Read, kMD5, chunksRead_};
        for (const TStream stream : rankedStreams_)
            if (Hashable(stream)) return {TTaskKind::Hash, stream, nextChunk_[stream]};
        return {};
    }

    TStream StreamFurthestBehind() const {
        TStream behind = rankedStreams_[0];
        for (const TStream stream : rankedStreams_)
            if (nextChunk_[stream] < nextChunk_[behind]) behind = stream;
        return behind;
    }

    bool Hashable(TStream stream) const { return !busy_[stream] && nextChunk_[stream] < chunksRead_; }

    bool AllHashed() const {
        return ended_ && std::all_of(rankedStreams_.begin(), rankedStreams_.end(),
                                     [this](TStream stream) { return nextChunk_[stream] == chunksRead_; });
    }

    // Outside the lock: the task's buffer and stream belong to this thread meanwhile. Returns
    // the number of bytes read.
    std::size_t Perform(const TTask& task) {
        std::uint8_t* buffer = buffers_[task.chunk % kRingSize];
        if (task.kind == TTaskKind::Read) return source_(buffer, buffers_.Size());
        sums_.Feed(task.stream, buffer, chunkSize_[task.chunk % kRingSize]);
        return 0;
    }

    void Complete(const TTask& task, std::size_t readCount) {
        if (task.kind == TTaskKind::Read) {
            if (readCount == 0) {
                ended_ = true;
            } else {
                chunkSize_[task.chunk % kRingSize] = readCount;
                ++chunksRead_;
            }
        } else {
            hashedBytes_[task.stream] += chunkSize_[task.chunk % kRingSize];
            ++nextChunk_[task.stream];
        }
    }

    // Bytes that every checksum has taken in.
    std::uint64_t HashedByAll() const {
        std::uint64_t least = hashedBytes_[rankedStreams_[0]];
        for (const TStream stream : rankedStreams_) least = std::min(least, hashedBytes_[stream]);
        return least;
    }

    bool ProgressDue() const { return options_.progress && HashedByAll() > reportedBytes_; }

    void ReportProgress() {
        std::uint64_t done;
        {
            const std::lock_guard lock(mutex_);
            if (failure_ || cancelled_) return;
            done = HashedByAll();
            if (!options_.progress || done <= reportedBytes_) return;
            reportedBytes_ = done;
        }
        options_.progress(done, total_);
    }

    const TByteSource& source_;
    const std::optional<std::uint64_t> total_;
    const TChecksumOptions& options_;
    TRunningChecksums& sums_;
    TChunkBuffers buffers_;
    const TStreamList rankedStreams_;  // the asked ones; never empty

    std::mutex mutex_;
    std::condition_variable changed_;
    // Everything below is guarded by mutex_, apart from what a task's thread owns while it runs.
    std::size_t chunkSize_[kRingSize] = {};
    std::uint64_t chunksRead_ = 0;
    bool reading_ = false;
    bool ended_ = false;  // the source is at its end: chunksRead_ is final
    std::uint64_t nextChunk_[kStreamCount] = {};
    std::uint64_t hashedBytes_[kStreamCount] = {};
    bool busy_[kStreamCount] = {};
    std::uint64_t reportedBytes_ = 0;
    bool stop_ = false;
    bool cancelled_ = false;
    std::exception_ptr failure_;
};

}  // namespace

TChecksums ComputeChecksums(const std::string& path, const TChecksumOptions& options) {
    ThrowIfCancelled(options);
    TInputFile file(path);
    return ComputeChecksums(file, options);
}

TChecksums ComputeChecksums(TInputFile& file, const TChecksumOptions& options) {
    const std::optional<TFileStamp>& atOpen = file.StampAtOpen();
    // A pseudo-file (/proc, /sys) says size 0 yet holds data: it is read to its end.
    const bool sized = atOpen && atOpen->size > 0;
    const std::optional<std::uint64_t> total = sized ? std::optional<std::uint64_t>(atOpen->size) : std::nullopt;

    std::uint64_t done = 0;
    const TByteSource source = [&file, &done, &atOpen, sized](void* buffer, std::size_t size) {
        // A file reads no further than one byte past its size at the open: a file that is still
        // growing is reported at once instead of being followed to the end of its download.
        if (sized) {
            if (done > atOpen->size) ThrowChanged(file.Path());
            size = static_cast<std::size_t>(std::min<std::uint64_t>(size, atOpen->size - done + 1));
        }
        const std::size_t count = file.Read(buffer, size);
        done += count;
        return count;
    };
    // A file that says it is empty is so, or a pseudo-file of a few pages: no threads for it.
    TChecksums result;
    if (atOpen && !sized && options.threads == 0) {
        TChecksumOptions oneThread = options;
        oneThread.threads = 1;
        result = ComputeSourceChecksums(source, total, oneThread);
    } else {
        result = ComputeSourceChecksums(source, total, options);
    }

    // Anything written to the file meanwhile makes the digests describe no version of it. Fewer
    // bytes than the size with the stamp unchanged is no change: /sys says a page for less.
    if (atOpen && ((sized && done > atOpen->size) || file.Stamp() != atOpen)) ThrowChanged(file.Path());
    return result;
}

TChecksums ComputeSourceChecksums(const TByteSource& source, std::optional<std::uint64_t> total,
                                  const TChecksumOptions& options) {
    TRunningChecksums sums(options.algorithms);
    const unsigned usefulThreads = static_cast<unsigned>(RankedStreams(options.algorithms).Size()) + 1;
    unsigned threads = std::min(options.threads, kMostThreads);
    if (threads == 0)
        threads = total && *total < kThreadedChecksumsFromSize ? 1 : std::min(UsableProcessorCount(), usefulThreads);
    if (threads > 1 && !options.algorithms.Empty()) {
        std::optional<TPipeline> pipeline;
        try {
            pipeline.emplace(source, total, options, sums);
        } catch (const std::bad_alloc&) {
            // No memory for the ring of chunks: one chunk on this thread needs a quarter of it.
        }
        if (pipeline) {
            pipeline->Run(threads);
            return sums.Finish();
        }
    }
    HashInline(source, total, options, sums);
    return sums.Finish();
}

}  // namespace tessmoor
