// The MD5 engine (RFC 1321): a hash state that is started, fed and finished, a file digest and
// the text form of a digest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "digest/kernels/Kernels.h"

namespace tessmoor {

// The members of the MD family. Only MD5 is built; starting the others is refused.
enum class TMDVariant : std::uint32_t { MD2 = 0, MD4 = 1, MD5 = 2 };

using TDigest16 = std::array<std::uint8_t, 16>;

// Compresses a run of whole blocks into the chaining words.
using TMDBlockRoutine = TMd5Blocks;

// A plain value: zero means not started, and finishing makes it zero again.
struct TMDHashState {
    TMDVariant variant{};
    TMDBlockRoutine blockRoutine = nullptr;   // the variant's kernel; nullptr until started
    std::uint32_t blockSize = 0;              // bytes; 64 for MD5
    std::uint32_t chainingWords[4]{};
    std::uint64_t bufferedCount = 0;          // bytes waiting in blockBuffer, below blockSize
    std::uint8_t blockBuffer[64]{};
    std::uint64_t length = 0;                 // bytes compressed, a multiple of the block size
};

// Writes the whole state. Throws std::invalid_argument for MD2 and MD4, which are not built.
void MDHashStart(TMDHashState& state, TMDVariant variant);
// The same with a given MD5 kernel instead of the best one for this processor.
void MDHashStart(TMDHashState& state, TMDVariant variant, TMDBlockRoutine blockRoutine);
// Throw EHashError "Hash not initialized" when the state is not started.
void MDHashFeed(TMDHashState& state, const void* bytes, std::uint32_t count);
TDigest16 MDHashFinish(TMDHashState& state);  // leaves the state all zero

// Compresses one 64-byte block into the state and counts it in `length`.
void MD5CompressBlock(TMDHashState& state, const std::uint8_t* block);

// The digest of a whole file, read `readSize` bytes at a time. Throws EInOutError when the
// file cannot be opened or read, std::invalid_argument for a read size of 0.
TDigest16 FileDigestMD(const std::string& path, TMDVariant variant, std::uint32_t readSize);

// 32 lowercase hexadecimal digits.
std::string DigestTextMD5(const TDigest16& digest);

}  // namespace tessmoor
