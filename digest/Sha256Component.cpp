/*
 * Implements SHA-256 as a hash component that can be started again after each finish. Start loads
 * the initial hash words, Feed counts the message bits and compresses full blocks through the
 * kernel chosen at construction, and Finish writes padding and length straight into the block
 * buffer before storing the words high byte first. That works because the buffer beyond the
 * waiting bytes is kept zero between calls. The self-check runs this same cycle on two messages
 * with known digests.
 */
#include "digest/Sha256Component.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "digest/kernels/Dispatch.h"
#include "digest/kernels/SecureZero.h"

namespace tessmoor {

namespace {

constexpr std::uint32_t kBlockSize = 64;

constexpr std::array<std::uint32_t, 8> kInitialHash = {0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au,
                                                       0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u};

// The one-block and two-block examples published with the standard.
constexpr char kOneBlockMessage[] = "abc";
constexpr TDigest32 kOneBlockDigest = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                       0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                       0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
// At 56 bytes this message leaves no room for the length in its first block, so Finish has to
// compress a second one.
constexpr char kTwoBlockMessage[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
constexpr TDigest32 kTwoBlockDigest = {0x24, 0x8d, 0x6a, 0x61, 0xd2, 0x06, 0x38, 0xb8, 0xe5, 0xc0, 0x26,
                                       0x93, 0x0c, 0x3e, 0x60, 0x39, 0xa3, 0x3c, 0xe4, 0x59, 0x64, 0xff,
                                       0x21, 0x67, 0xf6, 0xec, 0xed, 0xd4, 0x19, 0xdb, 0x06, 0xc1};

void StoreBigEndian32(std::uint8_t* bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
}

}  // namespace

TSha256Component::TSha256Component(TComponent* owner) : TSha256Component(owner, Sha256Blocks()) {}

TSha256Component::TSha256Component(TComponent* owner, TSha256Blocks blockRoutine)
    : THashComponent(owner), blockRoutine_(blockRoutine) {
    // The base constructor has already entered this object in its owner's list; on a throw the
    // base destructor takes it out again.
    if (blockRoutine_ == nullptr) throw std::invalid_argument("No SHA-256 kernel given");
}

TSha256Component::~TSha256Component() {
    // Clears started_ too, so the base destructor does not wipe again.
    if (started_) Wipe();
}

bool TSha256Component::ClassSelfCheck() {
    TDigest32 result{};
    TSha256Component component;
    component.Start();
    component.FeedString(kOneBlockMessage);
    component.Finish(result.data());
    // Compared now, since the second digest overwrites result.
    const bool oneBlockCorrect = result == kOneBlockDigest;

    component.Start();
    component.FeedString(kTwoBlockMessage);
    component.Finish(result.data());
    return result == kTwoBlockDigest && oneBlockCorrect;
}

void TSha256Component::Start() {
    Wipe();
    chainingWords_ = kInitialHash;
    started_ = true;
}

void TSha256Component::Feed(const void* buffer, std::uint32_t size) {
    if (!started_) throw EHashError("Hash not initialized");

    const std::uint32_t sizeBits = size << 3;  // modulo 2^32; the bits shifted out go high
    // A size of 0x20000001 bytes is 0x100000008 bits: 1 goes high and 8 low.
    lengthBitsHigh_ += size >> 29;
    lengthBitsLow_ += sizeBits;
    // A sum smaller than its addend has wrapped: 0xfffffff8 plus 16 gives 8, so one is carried
    // into the high word.
    if (lengthBitsLow_ < sizeBits) ++lengthBitsHigh_;
    if (size == 0) return;

    auto* input = static_cast<const std::uint8_t*>(buffer);
    if (bufferedCount_ > 0) {
        const std::uint32_t taken = std::min(kBlockSize - bufferedCount_, size);
        std::memcpy(blockBuffer_.data() + bufferedCount_, input, taken);
        bufferedCount_ += taken;
        input += taken;
        size -= taken;
        if (bufferedCount_ < kBlockSize) return;
        SHA256CompressBlock();
    }

    // Whole blocks go to the kernel in one run, straight from the caller's bytes.
    const std::uint32_t wholeBlocks = size / kBlockSize;
    if (wholeBlocks > 0) {
        blockRoutine_(chainingWords_.data(), input, wholeBlocks);
        input += std::size_t{wholeBlocks} * kBlockSize;
        size -= wholeBlocks * kBlockSize;
    }

    std::memcpy(blockBuffer_.data(), input, size);
    bufferedCount_ = size;
}

void TSha256Component::Finish(void* digest) {
    if (!started_) throw EHashError("Hash not initialized");

    // The bytes after the pad byte are zero already: the buffer is zeroed after every block.
    blockBuffer_[bufferedCount_] = 0x80;
    // The length needs bytes 56 to 63. With 55 bytes waiting the pad byte lands at 55 and all
    // fits; from 56 on this block goes out first, and the zeroed buffer supplies the next one.
    if (bufferedCount_ >= 56) SHA256CompressBlock();
    StoreBigEndian32(blockBuffer_.data() + 56, lengthBitsHigh_);
    StoreBigEndian32(blockBuffer_.data() + 60, lengthBitsLow_);
    SHA256CompressBlock();

    auto* out = static_cast<std::uint8_t*>(digest);
    for (std::size_t i = 0; i < chainingWords_.size(); ++i) StoreBigEndian32(out + 4 * i, chainingWords_[i]);
    Wipe();
}

// The kernel pointer stays, so Start can follow at once.
void TSha256Component::Wipe() {
    SecureZero(lengthBitsHigh_);
    SecureZero(lengthBitsLow_);
    SecureZero(bufferedCount_);
    SecureZero(chainingWords_);
    SecureZero(blockBuffer_);
    started_ = false;
}

void TSha256Component::SHA256CompressBlock() {
    bufferedCount_ = 0;
    blockRoutine_(chainingWords_.data(), blockBuffer_.data(), 1);
    SecureZero(blockBuffer_);
}

}  // namespace tessmoor
