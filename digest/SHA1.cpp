/*
 * Computes SHA-1 incrementally around a caller-held state. Feeding first tops up a partly filled
 * block buffer, then passes whole blocks directly to the kernel and buffers the tail, so the
 * result does not depend on how the input was split. Finishing appends the padding and the message
 * length by feeding them, reads the digest from the five chaining words and zeroes the state,
 * which must be started again before its next use. The file digest runs the same start, feed and
 * finish steps over the pieces read.
 */
#include "digest/SHA1.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "digest/DigestText.h"
#include "digest/FileDigest.h"
#include "digest/HashComponent.h"
#include "digest/kernels/Dispatch.h"
#include "digest/kernels/SecureZero.h"

namespace tessmoor {

namespace {

constexpr std::uint32_t kBlockSize = 64;

// Finishing zeroes the kernel pointer, so a second finish throws here instead of returning a
// digest.
void RequireStarted(const TSHA1HashState& state) {
    if (state.blockRoutine == nullptr) throw EHashError("Hash not initialized");
}

// Compresses whole blocks through the kernel and counts them in the length.
void CompressBlocks(TSHA1HashState& state, const std::uint8_t* blocks, std::size_t count) {
    state.blockRoutine(state.chainingWords, blocks, count);
    state.length += std::uint64_t{kBlockSize} * count;
}

void CompressBlockBuffer(TSHA1HashState& state) {
    CompressBlocks(state, state.blockBuffer, 1);
    state.bufferedCount = 0;
    SecureZero(state.blockBuffer);
}

}  // namespace

void SHA1HashStart(TSHA1HashState& state) { SHA1HashStart(state, Sha1Blocks()); }

void SHA1HashStart(TSHA1HashState& state, TSha1Blocks blockRoutine) {
    if (blockRoutine == nullptr) throw std::invalid_argument("No SHA-1 kernel given");
    SecureZero(state);
    state.chainingWords[0] = 0x67452301u;
    state.chainingWords[1] = 0xefcdab89u;
    state.chainingWords[2] = 0x98badcfeu;
    state.chainingWords[3] = 0x10325476u;
    state.chainingWords[4] = 0xc3d2e1f0u;
    state.blockRoutine = blockRoutine;
}

void SHA1HashFeed(TSHA1HashState& state, const void* bytes, std::uint32_t count) {
    RequireStarted(state);
    if (count == 0) return;
    auto* input = static_cast<const std::uint8_t*>(bytes);

    if (state.bufferedCount > 0) {
        const std::uint32_t taken = std::min(kBlockSize - state.bufferedCount, count);
        std::memcpy(state.blockBuffer + state.bufferedCount, input, taken);
        state.bufferedCount += taken;
        input += taken;
        count -= taken;
        if (state.bufferedCount < kBlockSize) return;
        CompressBlockBuffer(state);
    }

    // Whole blocks go to the kernel in one run, straight from the caller's bytes.
    const std::uint32_t wholeBlocks = count / kBlockSize;
    if (wholeBlocks > 0) {
        CompressBlocks(state, input, wholeBlocks);
        input += std::size_t{wholeBlocks} * kBlockSize;
        count -= wholeBlocks * kBlockSize;
    }

    // Fewer than 64 bytes remain, and none are waiting at this point, so the tail goes to the
    // buffer's start.
    std::memcpy(state.blockBuffer, input, count);
    state.bufferedCount = count;
}

TDigest20 SHA1HashFinish(TSHA1HashState& state) {
    RequireStarted(state);
    // The padding fed below also raises length, so the message size is fixed here, in bits modulo
    // 2^64.
    const std::uint64_t bitLength = (state.length + state.bufferedCount) * 8;

    static constexpr std::uint8_t kPad[64] = {0x80};
    const std::uint32_t buffered = state.bufferedCount;
    // The 0x80 byte needs a place before the length: with 55 bytes buffered one pad byte reaches
    // 56, with 56 the pad is 64 bytes and runs on into the next block.
    SHA1HashFeed(state, kPad, buffered < 56 ? 56 - buffered : 120 - buffered);

    std::uint8_t lengthBytes[8];
    // High byte first, unlike MD5: 24 bits end up as seven zeros and 0x18.
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<std::uint8_t>(bitLength >> (56 - 8 * i));
    SHA1HashFeed(state, lengthBytes, sizeof lengthBytes);

    TDigest20 digest;
    for (int word = 0; word < 5; ++word)
        for (int i = 0; i < 4; ++i)
            digest[4 * word + i] = static_cast<std::uint8_t>(state.chainingWords[word] >> (24 - 8 * i));
    SecureZero(state);
    return digest;
}

void SHA1CompressBlock(TSHA1HashState& state, const std::uint8_t* block) {
    RequireStarted(state);
    CompressBlocks(state, block, 1);
}

TDigest20 FileDigestSHA1(const std::string& path, std::uint32_t readSize) {
    TSHA1HashState state;
    SHA1HashStart(state);
    return FileDigest(state, path, readSize, SHA1HashFeed, SHA1HashFinish);
}

std::string DigestTextSHA1(const TDigest20& digest) { return DigestText(digest); }

}  // namespace tessmoor
