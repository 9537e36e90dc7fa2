// The SHA-1 engine (FIPS 180-1): a hash state that is started, fed and finished, a file digest
// and the text form of a digest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "digest/kernels/Kernels.h"

namespace tessmoor {

using TDigest20 = std::array<std::uint8_t, 20>;

// A plain value: zero means not started, and finishing makes it zero again.
struct TSHA1HashState {
    std::uint32_t chainingWords[5]{};
    std::uint8_t blockBuffer[64]{};
    std::uint32_t bufferedCount = 0;          // bytes waiting in blockBuffer, 0 to 63
    std::uint64_t length = 0;                 // bytes compressed, a multiple of 64
    TSha1Blocks blockRoutine = nullptr;       // the kernel; nullptr until started
};

void SHA1HashStart(TSHA1HashState& state);
// The same with a given kernel instead of the best one for this processor.
void SHA1HashStart(TSHA1HashState& state, TSha1Blocks blockRoutine);
// Throw EHashError "Hash not initialized" when the state is not started.
void SHA1HashFeed(TSHA1HashState& state, const void* bytes, std::uint32_t count);
TDigest20 SHA1HashFinish(TSHA1HashState& state);  // leaves the state all zero

// Compresses one 64-byte block into the state and counts it in `length`.
void SHA1CompressBlock(TSHA1HashState& state, const std::uint8_t* block);

// The digest of a whole file, read `readSize` bytes at a time. Throws EInOutError when the
// file cannot be opened or read, std::invalid_argument for a read size of 0.
TDigest20 FileDigestSHA1(const std::string& path, std::uint32_t readSize);

// 40 lowercase hexadecimal digits.
std::string DigestTextSHA1(const TDigest20& digest);

}  // namespace tessmoor
