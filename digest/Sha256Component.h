// The SHA-256 hash component (FIPS 180-4).
#pragma once

#include <array>
#include <cstdint>

#include "digest/HashComponent.h"
#include "digest/kernels/Kernels.h"

namespace tessmoor {

// H0 to H7, each most significant byte first.
using TDigest32 = std::array<std::uint8_t, 32>;

constexpr std::uint32_t SwapByteOrder32(std::uint32_t value) noexcept {
    return (value >> 24) | ((value >> 8) & 0x0000ff00u) | ((value << 8) & 0x00ff0000u) | (value << 24);
}

class TSha256Component : public THashComponent {
public:
    explicit TSha256Component(TComponent* owner = nullptr);
    // With a given kernel instead of the best one for this processor, for tests and benchmarks.
    TSha256Component(TComponent* owner, TSha256Blocks blockRoutine);
    ~TSha256Component() override;

    static std::int32_t ClassId() { return 28; }
    static std::string ClassAlgorithm() { return "SHA256"; }
    static std::int32_t ClassHashSize() { return 256; }
    // Hashes the two examples published with the standard and compares the digests.
    static bool ClassSelfCheck();
    const THashClass& HashClass() const override { return kHashClassOf<TSha256Component>; }

    void Start() override;
    // Throws EHashError "Hash not initialized" when not started, before changing anything.
    void Feed(const void* buffer, std::uint32_t size) override;
    // Writes 32 bytes. Throws EHashError "Hash not initialized" when not started.
    void Finish(void* digest) override;
    void Wipe() override;

    // The state between calls: 8 times the bytes fed since Start (modulo 2^64) in two words,
    // the bytes waiting for a full block, and the hash words.
    std::uint32_t LengthBitsHigh() const noexcept { return lengthBitsHigh_; }
    std::uint32_t LengthBitsLow() const noexcept { return lengthBitsLow_; }
    std::uint32_t BufferedCount() const noexcept { return bufferedCount_; }
    const std::array<std::uint32_t, 8>& ChainingWords() const noexcept { return chainingWords_; }
    // Zero at BufferedCount and after.
    const std::array<std::uint8_t, 64>& BlockBuffer() const noexcept { return blockBuffer_; }

private:
    void SHA256CompressBlock();

    std::uint32_t lengthBitsHigh_ = 0;
    std::uint32_t lengthBitsLow_ = 0;
    std::uint32_t bufferedCount_ = 0;
    std::array<std::uint32_t, 8> chainingWords_{};
    std::array<std::uint8_t, 64> blockBuffer_{};
    TSha256Blocks blockRoutine_;
};

}  // namespace tessmoor
