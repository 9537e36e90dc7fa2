// Helpers of the AVX2 kernels, which work on two blocks at once: one block in each 128-bit half
// of a 256-bit register, four message words per half. The kernels store the schedules the same
// way, as groups of eight words: four of the first block, then the same four of the second.
// Only for files built with AVX2 and BMI2.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "digest/kernels/ForceInline.h"
#include "digest/kernels/KeepOrder.h"
#include "digest/kernels/SecureZero.h"

namespace tessmoor {
// Internal linkage: these functions are compiled with instructions that not every processor
// has, so no other file may end up calling a copy of them.
namespace {

// Words 4 * group to 4 * group + 3 of two blocks, each word read big-endian.
TESSMOOR_FORCE_INLINE __m256i LoadWordsOfTwoBlocks(const std::uint8_t* first, const std::uint8_t* second, int group) {
    const __m256i bigEndian = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,  //
                                               3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * group));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * group));
    return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), bigEndian);
}

template <int Bits>
TESSMOOR_FORCE_INLINE __m256i RotateLeftWords(__m256i x) {
    return _mm256_or_si256(_mm256_slli_epi32(x, Bits), _mm256_srli_epi32(x, 32 - Bits));
}

template <int Bits>
TESSMOOR_FORCE_INLINE __m256i RotateRightWords(__m256i x) {
    return RotateLeftWords<32 - Bits>(x);
}

// The scalar rotates, here rather than std::rotl and std::rotr for the same reason.
TESSMOOR_FORCE_INLINE std::uint32_t RotateLeft(std::uint32_t x, int bits) { return x << bits | x >> (32 - bits); }
TESSMOOR_FORCE_INLINE std::uint32_t RotateRight(std::uint32_t x, int bits) { return x >> bits | x << (32 - bits); }

// Compresses the blocks two at a time in a software pipeline: while the scalar rounds of the
// current two blocks run from their stored schedules, the vector unit computes the schedules of
// the next two into the other buffer. Both units work side by side, and every stored word has
// long left the store buffer when a round reads it.
//
// `TKernel` provides:
//   kScheduleWords         words of the two blocks' stored schedules;
//   TScheduler(first, second, schedules)
//                          computes the schedules of two blocks into `schedules`, group by group;
//                          ScheduleAll() does every group at once;
//   Compress<Half>(state, schedules, scheduler)
//                          the rounds of the first (Half 0) or second (Half 1) of the two blocks,
//                          with the scheduler's groups of that half computed among them.
template <class TKernel>
TESSMOOR_FORCE_INLINE void CompressInPairs(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    if (count == 0) return;
    using TScheduler = typename TKernel::TScheduler;
    alignas(32) std::uint32_t schedules[2][TKernel::kScheduleWords];
    // A last odd block fills both halves; the copy is not used.
    TScheduler(blocks, count >= 2 ? blocks + 64 : blocks, schedules[0]).ScheduleAll();
    for (int current = 0;; current ^= 1) {
        const std::size_t inThisStep = count >= 2 ? 2 : 1;
        const std::uint8_t* next = blocks + 64 * inThisStep;
        const std::size_t remaining = count - inThisStep;
        // With nothing left, the last blocks are scheduled again, unused: one branch fewer.
        const std::uint8_t* nextFirst = remaining >= 1 ? next : blocks;
        const std::uint8_t* nextSecond = remaining >= 2 ? next + 64 : nextFirst;
        TScheduler scheduler(nextFirst, nextSecond, schedules[current ^ 1]);
        TKernel::template Compress<0>(state, schedules[current], scheduler);
        if (inThisStep == 1) break;
        TKernel::template Compress<1>(state, schedules[current], scheduler);
        if (remaining == 0) break;
        count = remaining;
        blocks = next;
    }
    SecureZero(schedules);
}

}  // namespace
}  // namespace tessmoor
