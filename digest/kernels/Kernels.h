// Block kernels: compress `count` consecutive 64-byte blocks into the chaining words.
// Every backend of an algorithm has the same signature and gives the same result.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessmoor {

using TMd5Blocks = void (*)(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);
using TSha1Blocks = void (*)(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
using TSha256Blocks = void (*)(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

// Straight-line C++, built for every processor.
void Md5BlocksPortable(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);
void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
void Sha256BlocksPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
#define TESSMOOR_X86 1
// The x86 SHA extensions (with SSSE3 and SSE4.1): only where the dispatch has found them.
void Sha1BlocksShaExtensions(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
void Sha256BlocksShaExtensions(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);
#if defined(__x86_64__) || defined(_M_X64)
#define TESSMOOR_X86_64 1
// AVX2 with BMI1 and BMI2 (64-bit builds): for processors without the SHA extensions.
void Sha1BlocksAvx2(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
void Sha256BlocksAvx2(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);
#endif
#endif

}  // namespace tessmoor
