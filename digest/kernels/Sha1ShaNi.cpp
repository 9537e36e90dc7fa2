// SHA-1 compression with the x86 SHA extensions (SHA1RNDS4 and friends, with SSSE3 and SSE4.1).
// Only called after the dispatch has seen these instructions in CPUID.
//
// The 80 rounds run in 20 groups of four. Group g uses the message words W[4g..4g+3], held in
// msg[g % 4]; the schedule for later groups is computed in the same registers beside the
// rounds, three groups ahead (SHA1MSG1, XOR) and one group ahead (SHA1MSG2).
#include <immintrin.h>

#include <utility>

#include "digest/kernels/ForceInline.h"
#include "digest/kernels/Kernels.h"

namespace tessmoor {

namespace {

struct TRoundRegisters {
    __m128i abcd;    // a in the highest lane
    __m128i e[2];    // the next group's e, in the highest lane; the two alternate
    __m128i msg[4];  // message words of four consecutive groups, first word in the highest lane
};

template <int Group>
TESSMOOR_FORCE_INLINE void RoundGroup(TRoundRegisters& r, const std::uint8_t* block, __m128i byteSwap) {
    __m128i& current = r.msg[Group % 4];
    if constexpr (Group < 4)
        current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * Group)), byteSwap);

    __m128i& e = r.e[Group % 2];
    if constexpr (Group == 0)
        e = _mm_add_epi32(e, current);
    else
        e = _mm_sha1nexte_epu32(e, current);
    r.e[(Group + 1) % 2] = r.abcd;

    if constexpr (Group >= 3 && Group <= 18)
        r.msg[(Group + 1) % 4] = _mm_sha1msg2_epu32(r.msg[(Group + 1) % 4], current);
    r.abcd = _mm_sha1rnds4_epu32(r.abcd, e, Group / 5);
    if constexpr (Group >= 1 && Group <= 16)
        r.msg[(Group + 3) % 4] = _mm_sha1msg1_epu32(r.msg[(Group + 3) % 4], current);
    if constexpr (Group >= 2 && Group <= 17)
        r.msg[(Group + 2) % 4] = _mm_xor_si128(r.msg[(Group + 2) % 4], current);
}

template <int... Groups>
TESSMOOR_FORCE_INLINE void AllRounds(TRoundRegisters& r, const std::uint8_t* block, __m128i byteSwap,
                               std::integer_sequence<int, Groups...>) {
    (RoundGroup<Groups>(r, block, byteSwap), ...);
}

}  // namespace

void Sha1BlocksShaExtensions(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
    // Byte swap of each word and reversal of the word order: the first word goes to the top.
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);

    TRoundRegisters r;
    r.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1b);
    __m128i e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    for (std::size_t i = 0; i < count; ++i, blocks += 64) {
        const __m128i abcdBefore = r.abcd;
        const __m128i eBefore = e;
        r.e[0] = e;
        AllRounds(r, blocks, byteSwap, std::make_integer_sequence<int, 20>());
        // After group 19 (odd), e[0] holds a of round 76, whose rotation is the last e.
        e = _mm_sha1nexte_epu32(r.e[0], eBefore);
        r.abcd = _mm_add_epi32(r.abcd, abcdBefore);
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(r.abcd, 0x1b));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

}  // namespace tessmoor
