// SHA-256 (FIPS 180-4) with AVX2 and BMI2. The message schedules of two blocks are computed
// together in vector registers, four words at a time, with the round constants added, while the
// scalar rounds of the two blocks before them run; RORX and ANDN keep the rounds free of moves.
// Only called after the dispatch has seen these instructions in CPUID.
#include "digest/kernels/Avx2.h"
#include "digest/kernels/Kernels.h"
#include "digest/kernels/Sha256Constants.h"

namespace tessmoor {

namespace {

TESSMOOR_FORCE_INLINE __m256i SmallSigma0(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(RotateRightWords<7>(x), RotateRightWords<18>(x)), _mm256_srli_epi32(x, 3));
}

TESSMOOR_FORCE_INLINE __m256i SmallSigma1(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(RotateRightWords<17>(x), RotateRightWords<19>(x)),
                            _mm256_srli_epi32(x, 10));
}

// W[t..t+3] from the four groups before it. W[t+2] and W[t+3] depend on W[t] and W[t+1], so
// the σ1 part is added in two halves.
TESSMOOR_FORCE_INLINE __m256i NextWords(__m256i w16, __m256i w12, __m256i w8, __m256i w4) {
    const __m256i w15 = _mm256_alignr_epi8(w12, w16, 4);  // W[t-15..t-12]
    const __m256i w7 = _mm256_alignr_epi8(w4, w8, 4);     // W[t-7..t-4]
    __m256i words = _mm256_add_epi32(_mm256_add_epi32(w16, SmallSigma0(w15)), w7);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w2 = _mm256_shuffle_epi32(w4, 0xfe);  // W[t-2], W[t-1] in the low two words
    words = _mm256_add_epi32(words, _mm256_blend_epi32(zero, SmallSigma1(w2), 0x33));
    const __m256i w0 = _mm256_shuffle_epi32(words, 0x40);  // W[t], W[t+1] in the high two words
    return _mm256_add_epi32(words, _mm256_blend_epi32(zero, SmallSigma1(w0), 0xcc));
}

TESSMOOR_FORCE_INLINE __m256i RoundConstants(int group) {
    return _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * group)));
}

// The schedules of two blocks, 16 groups of four words each, computed in order.
class TScheduler {
public:
    TESSMOOR_FORCE_INLINE TScheduler(const std::uint8_t* first, const std::uint8_t* second, std::uint32_t* schedules)
        : first_(first), second_(second), schedules_(schedules) {}

    // Stores group `group` (the next one) of both blocks with the round constants added.
    TESSMOOR_FORCE_INLINE void Step(int group) {
        const __m256i words = group < 4 ? LoadWordsOfTwoBlocks(first_, second_, group) : NextWords(w16_, w12_, w8_, w4_);
        _mm256_store_si256(reinterpret_cast<__m256i*>(schedules_ + 8 * group),
                           _mm256_add_epi32(words, RoundConstants(group)));
        w16_ = w12_;
        w12_ = w8_;
        w8_ = w4_;
        w4_ = words;
    }

    TESSMOOR_FORCE_INLINE void ScheduleAll() {
        for (int group = 0; group < 16; ++group) Step(group);
    }

private:
    const std::uint8_t* first_;
    const std::uint8_t* second_;
    std::uint32_t* schedules_;
    // The last four groups, the oldest first.
    __m256i w16_ = _mm256_setzero_si256(), w12_ = w16_, w8_ = w16_, w4_ = w16_;
};

// One round; the caller rotates the roles of the eight words instead of moving them. `kw` is the
// round constant plus the schedule word.
//
// A round's speed is the length of the chain from e to the next e (d + T1). T1 is added to d
// and to h part by part rather than once, two additions more, so that d + h + kw is ready before
// e arrives and Σ1(e), the last to come, is added last: four steps from e to e instead of five.
// Choose is the sum of two disjoint halves (AND and ANDN); majority is b ^ ((a ^ b) & (b ^ c)),
// where b ^ c is the previous round's a ^ b, carried in `previousAB`.
TESSMOOR_FORCE_INLINE void Round(std::uint32_t a, std::uint32_t b, std::uint32_t& d, std::uint32_t e,
                                 std::uint32_t f, std::uint32_t g, std::uint32_t& h, std::uint32_t kw,
                                 std::uint32_t& previousAB) {
    h += kw;
    d += h;
    const std::uint32_t choose = (e & f) + (~e & g);
    h += choose;
    d += choose;
    TESSMOOR_KEEP_ORDER(h);
    TESSMOOR_KEEP_ORDER(d);
    const std::uint32_t sigma1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    d += sigma1;
    h += sigma1;
    const std::uint32_t ab = a ^ b;
    h += (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + (b ^ (ab & previousAB));
    previousAB = ab;
}

struct TSha256Avx2 {
    static constexpr std::size_t kScheduleWords = 128;
    using TScheduler = tessmoor::TScheduler;

    // The rounds of one block of the two whose schedules are stored, with the eight groups of
    // `next` of the same half computed among them.
    template <int Half>
    static TESSMOOR_FORCE_INLINE void Compress(std::uint32_t state[8], const std::uint32_t* schedules, TScheduler& next) {
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        std::uint32_t previousAB = b ^ c;
        // Eight rounds use two stored groups: words 0-3 and 8-11 from here.
        const std::uint32_t* words = schedules + 4 * Half;
        for (int i = 0; i < 8; ++i, words += 16) {
            next.Step(8 * Half + i);
            Round(a, b, d, e, f, g, h, words[0], previousAB);
            Round(h, a, c, d, e, f, g, words[1], previousAB);
            Round(g, h, b, c, d, e, f, words[2], previousAB);
            Round(f, g, a, b, c, d, e, words[3], previousAB);
            Round(e, f, h, a, b, c, d, words[8], previousAB);
            Round(d, e, g, h, a, b, c, words[9], previousAB);
            Round(c, d, f, g, h, a, b, words[10], previousAB);
            Round(b, c, e, f, g, h, a, words[11], previousAB);
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
};

}  // namespace

void Sha256BlocksAvx2(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
    CompressInPairs<TSha256Avx2>(state, blocks, count);
}

}  // namespace tessmoor
