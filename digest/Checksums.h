// The checksums of one file in a single read of it, all three or those asked for: the routine
// that the window and the console share.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include "digest/MD.h"
#include "digest/SHA1.h"
#include "digest/Sha256Component.h"

namespace tessmoor {

class TInputFile;

struct TChecksums {
    TDigest16 md5{};
    TDigest20 sha1{};
    TDigest32 sha256{};
    friend bool operator==(const TChecksums&, const TChecksums&) = default;
};

enum class TAlgorithm : unsigned { MD5, SHA1, SHA256 };

// The checksums a caller wants; those left out stay all zero in TChecksums.
class TAlgorithmSet {
public:
    static constexpr TAlgorithmSet All() { return {TAlgorithm::MD5, TAlgorithm::SHA1, TAlgorithm::SHA256}; }
    constexpr TAlgorithmSet() = default;  // none
    constexpr TAlgorithmSet(std::initializer_list<TAlgorithm> algorithms) {
        for (const TAlgorithm algorithm : algorithms) Add(algorithm);
    }
    constexpr void Add(TAlgorithm algorithm) { bits_ |= Bit(algorithm); }
    constexpr bool Has(TAlgorithm algorithm) const { return (bits_ & Bit(algorithm)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TAlgorithmSet, TAlgorithmSet) = default;

private:
    static constexpr unsigned Bit(TAlgorithm algorithm) { return 1u << static_cast<unsigned>(algorithm); }
    unsigned bits_ = 0;
};

// Raised when the caller's cancel flag was set; nothing is returned for a cancelled file.
class ECancelled : public std::runtime_error {
public:
    ECancelled() : std::runtime_error("Cancelled") {}
};

// Bytes hashed so far, and the size of the file at its open (nothing for a stream).
using TProgress = std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)>;

struct TChecksumOptions {
    TAlgorithmSet algorithms = TAlgorithmSet::All();
    TProgress progress;                        // called between chunks, on the calling thread
    const std::atomic<bool>* cancel = nullptr; // checked between chunks
    // 0: one thread per usable processor, as far as that helps, and none of its own for a small
    // file; 1: the calling thread alone; more: that many threads, for any size. Threads that the
    // system does not give, and memory for their ring of chunks that is not there, only mean
    // fewer threads, down to the calling thread alone.
    unsigned threads = 0;
};

// Smaller files are hashed on the calling thread alone (unless the options say otherwise):
// starting threads would cost more than they save.
constexpr std::uint64_t kThreadedChecksumsFromSize = std::uint64_t{256} << 10;

// Opens the regular file and hashes it once for the asked algorithms. Throws EInOutError when it
// cannot be opened or read, or when it changed while it was read (another stamp at the end, or
// more bytes than its size at the open): a half-written download must never get a checksum.
// A file of size 0 at the open (/proc/version) is read to its end as a stream. Throws ECancelled
// when cancelled.
TChecksums ComputeChecksums(const std::string& path, const TChecksumOptions& options = {});

// The same for a file already open; a stream such as standard input is read from where it
// stands to its end, without a change check.
TChecksums ComputeChecksums(TInputFile& file, const TChecksumOptions& options = {});

// Reads up to `size` bytes into `buffer` and returns how many, 0 only at the end of the data;
// throws when a read fails.
using TByteSource = std::function<std::size_t(void* buffer, std::size_t size)>;

// The same for any source of bytes, `total` of them when known (for progress). It does not
// look for changes: the file routines above do. Tests use it to fail a read part-way.
TChecksums ComputeSourceChecksums(const TByteSource& source, std::optional<std::uint64_t> total,
                                  const TChecksumOptions& options = {});

}  // namespace tessmoor
