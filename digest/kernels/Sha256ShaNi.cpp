// SHA-256 compression with the x86 SHA extensions (SHA256RNDS2 and friends, with SSSE3 and
// SSE4.1). Only called after the dispatch has seen these instructions in CPUID.
//
// The instructions keep the state as two halves, ABEF and CDGH. The 64 rounds run in 16 groups
// of four; group g uses W[4g..4g+3], held in msg[g % 4], and computes the schedule for later
// groups beside the rounds (SHA256MSG1 three groups ahead, SHA256MSG2 one group ahead).
#include <immintrin.h>

#include <utility>

#include "digest/kernels/ForceInline.h"
#include "digest/kernels/Kernels.h"
#include "digest/kernels/Sha256Constants.h"

namespace tessmoor {

namespace {

struct TRoundRegisters {
    __m128i abef;
    __m128i cdgh;
    __m128i msg[4];  // message words of four consecutive groups, first word in the lowest lane
};

template <int Group>
TESSMOOR_FORCE_INLINE void RoundGroup(TRoundRegisters& r, const std::uint8_t* block, __m128i byteSwap) {
    __m128i& current = r.msg[Group % 4];
    if constexpr (Group < 4)
        current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * Group)), byteSwap);

    const __m128i constants = _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * Group));
    __m128i words = _mm_add_epi32(current, constants);
    r.cdgh = _mm_sha256rnds2_epu32(r.cdgh, r.abef, words);
    if constexpr (Group >= 3 && Group <= 14) {
        __m128i& next = r.msg[(Group + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(current, r.msg[(Group + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, current);
    }
    words = _mm_shuffle_epi32(words, 0x0e);
    r.abef = _mm_sha256rnds2_epu32(r.abef, r.cdgh, words);
    if constexpr (Group >= 1 && Group <= 12)
        r.msg[(Group + 3) % 4] = _mm_sha256msg1_epu32(r.msg[(Group + 3) % 4], current);
}

template <int... Groups>
TESSMOOR_FORCE_INLINE void AllRounds(TRoundRegisters& r, const std::uint8_t* block, __m128i byteSwap,
                               std::integer_sequence<int, Groups...>) {
    (RoundGroup<Groups>(r, block, byteSwap), ...);
}

}  // namespace

void Sha256BlocksShaExtensions(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
    // Byte swap of each word; the word order stays.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);

    // state[0..3] = a b c d and state[4..7] = e f g h, lowest lane first: rearrange to the
    // instructions' ABEF and CDGH (a and c in the highest lanes).
    const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1b);
    TRoundRegisters r;
    r.abef = _mm_alignr_epi8(dcba, efgh, 8);
    r.cdgh = _mm_blend_epi16(efgh, dcba, 0xf0);

    for (std::size_t i = 0; i < count; ++i, blocks += 64) {
        const __m128i abefBefore = r.abef;
        const __m128i cdghBefore = r.cdgh;
        AllRounds(r, blocks, byteSwap, std::make_integer_sequence<int, 16>());
        r.abef = _mm_add_epi32(r.abef, abefBefore);
        r.cdgh = _mm_add_epi32(r.cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(r.abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(r.cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace tessmoor
