/*
 * Computes MD5 over data that arrives in pieces of arbitrary size. Starting a state stores the
 * kernel and the initial chaining words; feeding compresses whole blocks and keeps the remainder
 * in the block buffer; finishing pads through the same feed path and writes out the words. The
 * stored kernel pointer doubles as the started mark, so feeding or finishing a zeroed state, such
 * as one already finished, throws.
 */
#include "digest/MD.h"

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

constexpr std::uint32_t kMD5BlockSize = 64;

void RequireStarted(const TMDHashState& state) {
    if (state.blockRoutine == nullptr) throw EHashError("Hash not initialized");
}

// Compresses whole blocks through the variant's kernel and counts them in the length.
void CompressBlocks(TMDHashState& state, const std::uint8_t* blocks, std::size_t count) {
    state.blockRoutine(state.chainingWords, blocks, count);
    state.length += std::uint64_t{state.blockSize} * count;
}

void CompressBlockBuffer(TMDHashState& state) {
    CompressBlocks(state, state.blockBuffer, 1);
    state.bufferedCount = 0;
    SecureZero(state.blockBuffer);
}

}  // namespace

void MDHashStart(TMDHashState& state, TMDVariant variant) { MDHashStart(state, variant, Md5Blocks()); }

void MDHashStart(TMDHashState& state, TMDVariant variant, TMDBlockRoutine blockRoutine) {
    if (variant != TMDVariant::MD5)
        throw std::invalid_argument(variant == TMDVariant::MD2 ? "MD2 is not supported" : "MD4 is not supported");
    if (blockRoutine == nullptr) throw std::invalid_argument("No MD5 kernel given");
    // Both checks come first, so a refused start leaves the state as it was.
    SecureZero(state);
    state.variant = variant;
    state.blockRoutine = blockRoutine;
    state.blockSize = kMD5BlockSize;
    state.chainingWords[0] = 0x67452301u;
    state.chainingWords[1] = 0xefcdab89u;
    state.chainingWords[2] = 0x98badcfeu;
    state.chainingWords[3] = 0x10325476u;
}

void MDHashFeed(TMDHashState& state, const void* bytes, std::uint32_t count) {
    RequireStarted(state);
    if (count == 0) return;
    auto* input = static_cast<const std::uint8_t*>(bytes);

    if (state.bufferedCount > 0) {
        // With 60 bytes waiting and 10 fed, 4 complete the block and the other 6 end up at the
        // buffer's start.
        const auto room = static_cast<std::uint32_t>(state.blockSize - state.bufferedCount);
        const std::uint32_t taken = std::min(room, count);
        std::memcpy(state.blockBuffer + state.bufferedCount, input, taken);
        state.bufferedCount += taken;
        input += taken;
        count -= taken;
        if (state.bufferedCount < state.blockSize) return;
        CompressBlockBuffer(state);
    }

    // Whole blocks go to the kernel in one run, straight from the caller's bytes.
    const std::uint32_t wholeBlocks = count / state.blockSize;
    if (wholeBlocks > 0) {
        CompressBlocks(state, input, wholeBlocks);
        input += std::size_t{wholeBlocks} * state.blockSize;
        count -= wholeBlocks * state.blockSize;
    }

    std::memcpy(state.blockBuffer, input, count);
    state.bufferedCount = count;
}

TDigest16 MDHashFinish(TMDHashState& state) {
    RequireStarted(state);
    // Taken before padding, because the feeds below add the padding to the length as well.
    const std::uint64_t bitLength = (state.length + state.bufferedCount) * 8;

    static constexpr std::uint8_t kPad[64] = {0x80};
    const std::uint64_t buffered = state.bufferedCount;
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes: 3 buffered bytes take 53
    // more, 60 take 60 and spill into a further block. At least one byte is added and at most 64,
    // the size of kPad.
    MDHashFeed(state, kPad, static_cast<std::uint32_t>(buffered < 56 ? 56 - buffered : 120 - buffered));

    std::uint8_t lengthBytes[8];
    // Low byte first: a 3-byte message has 24 bits, stored as 0x18 and seven zeros.
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
    MDHashFeed(state, lengthBytes, sizeof lengthBytes);

    TDigest16 digest;
    for (int word = 0; word < 4; ++word)
        for (int i = 0; i < 4; ++i)
            digest[4 * word + i] = static_cast<std::uint8_t>(state.chainingWords[word] >> (8 * i));
    SecureZero(state);
    return digest;
}

// Bytes waiting in blockBuffer stay there, so this block is hashed ahead of them.
void MD5CompressBlock(TMDHashState& state, const std::uint8_t* block) {
    RequireStarted(state);
    CompressBlocks(state, block, 1);
}

TDigest16 FileDigestMD(const std::string& path, TMDVariant variant, std::uint32_t readSize) {
    TMDHashState state;
    MDHashStart(state, variant);
    return FileDigest(state, path, readSize, MDHashFeed, MDHashFinish);
}

std::string DigestTextMD5(const TDigest16& digest) { return DigestText(digest); }

}  // namespace tessmoor
