// All three checksums of one file in a single read of it: the routine that the window and the
// console share.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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

// Raised when the caller's cancel flag was set; nothing is returned for a cancelled file.
class ECancelled : public std::runtime_error {
public:
    ECancelled() : std::runtime_error("Cancelled") {}
};

// Bytes hashed so far, and the size of the file at its open (nothing for a stream).
using TProgress = std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)>;

struct TChecksumOptions {
    TProgress progress;                        // called between chunks, on the hashing thread
    const std::atomic<bool>* cancel = nullptr; // checked between chunks
};

// Opens the file and hashes it once for MD5, SHA-1 and SHA-256. Throws EInOutError when it
// cannot be opened or read, or when it changed while it was read (fewer bytes than its size
// at the open, or another size or modification time at the end): a half-written download must
// never get a checksum. Throws ECancelled when cancelled.
TChecksums ComputeChecksums(const std::string& path, const TChecksumOptions& options = {});

// The same for a file already open, such as standard input (read to its end).
TChecksums ComputeChecksums(TInputFile& file, const TChecksumOptions& options = {});

}  // namespace tessmoor
