// SHA-1 (FIPS 180-1) with AVX2 and BMI2. The message schedules of two blocks are computed
// together in vector registers, four words at a time, with the step constants added, while the
// scalar steps of the two blocks before them run. Only called after the dispatch has seen these
// instructions in CPUID.
#include <utility>

#include "digest/kernels/Avx2.h"
#include "digest/kernels/Kernels.h"
#include "digest/kernels/Sha1Constants.h"

namespace tessmoor {

namespace {

// W[t..t+3] for t from 16 to 28. W[t+3] needs W[t] from the same group: it is computed with 0 in
// its place, then corrected.
TESSMOOR_FORCE_INLINE __m256i NextWordsEarly(__m256i w16, __m256i w12, __m256i w8, __m256i w4) {
    const __m256i w3 = _mm256_srli_si256(w4, 4);          // W[t-3..t-1], 0
    const __m256i w14 = _mm256_alignr_epi8(w12, w16, 8);  // W[t-14..t-11]
    const __m256i sum = _mm256_xor_si256(_mm256_xor_si256(w3, w8), _mm256_xor_si256(w14, w16));
    const __m256i words = RotateLeftWords<1>(sum);
    // W[t] = rotl1(sum[0]) belongs in W[t+3] as rotl1(W[t]) = rotl2(sum[0]).
    return _mm256_xor_si256(words, RotateLeftWords<2>(_mm256_slli_si256(sum, 12)));
}

// From t = 32 on, W[t] = rotl2(W[t-6] ^ W[t-16] ^ W[t-28] ^ W[t-32]), which needs nothing of its
// own group.
TESSMOOR_FORCE_INLINE __m256i NextWordsLate(__m256i w32, __m256i w28, __m256i w16, __m256i w8, __m256i w4) {
    const __m256i w6 = _mm256_alignr_epi8(w4, w8, 8);  // W[t-6..t-3]
    return RotateLeftWords<2>(_mm256_xor_si256(_mm256_xor_si256(w6, w16), _mm256_xor_si256(w28, w32)));
}

constexpr std::uint32_t StepConstant(int group) {
    return group < 5 ? kSha1Round1 : group < 10 ? kSha1Round2 : group < 15 ? kSha1Round3 : kSha1Round4;
}

// The schedules of two blocks, 20 groups of four words each, computed in order.
class TScheduler {
public:
    TESSMOOR_FORCE_INLINE TScheduler(const std::uint8_t* first, const std::uint8_t* second, std::uint32_t* schedules)
        : first_(first), second_(second), schedules_(schedules) {}

    // Stores group `Group` (the next one) of both blocks with the step constant added.
    template <int Group>
    TESSMOOR_FORCE_INLINE void Step() {
        __m256i& words = w_[Group % 8];
        if constexpr (Group < 4)
            words = LoadWordsOfTwoBlocks(first_, second_, Group);
        else if constexpr (Group < 8)
            words = NextWordsEarly(w_[(Group - 4) % 8], w_[(Group - 3) % 8], w_[(Group - 2) % 8], w_[(Group - 1) % 8]);
        else
            words = NextWordsLate(w_[(Group - 8) % 8], w_[(Group - 7) % 8], w_[(Group - 4) % 8], w_[(Group - 2) % 8],
                                  w_[(Group - 1) % 8]);
        const __m256i constant = _mm256_set1_epi32(static_cast<int>(StepConstant(Group)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(schedules_ + 8 * Group), _mm256_add_epi32(words, constant));
    }

    // Groups First to Last - 1.
    template <int First, int Last>
    TESSMOOR_FORCE_INLINE void Steps() {
        [&]<int... Offsets>(std::integer_sequence<int, Offsets...>) {
            (Step<First + Offsets>(), ...);
        }(std::make_integer_sequence<int, Last - First>());
    }

    TESSMOOR_FORCE_INLINE void ScheduleAll() { Steps<0, 20>(); }

private:
    const std::uint8_t* first_;
    const std::uint8_t* second_;
    std::uint32_t* schedules_;
    __m256i w_[8];  // the last eight groups, group g in w_[g % 8]
};

// One step; the caller rotates the roles of the five words instead of moving them. `kw` is the
// step constant plus the schedule word. Choose and majority are sums of disjoint halves. `a`,
// the previous step's result, is added last.
TESSMOOR_FORCE_INLINE void StepChoose(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                                      std::uint32_t& e, std::uint32_t kw) {
    e += kw + (~b & d);
    e += b & c;
    TESSMOOR_KEEP_ORDER(e);
    e += RotateLeft(a, 5);
    b = RotateLeft(b, 30);
}

TESSMOOR_FORCE_INLINE void StepParity(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                                      std::uint32_t& e, std::uint32_t kw) {
    e += kw + (b ^ c ^ d);
    TESSMOOR_KEEP_ORDER(e);
    e += RotateLeft(a, 5);
    b = RotateLeft(b, 30);
}

TESSMOOR_FORCE_INLINE void StepMajority(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                                        std::uint32_t& e, std::uint32_t kw) {
    e += kw + (d & (b ^ c));
    e += b & c;
    TESSMOOR_KEEP_ORDER(e);
    e += RotateLeft(a, 5);
    b = RotateLeft(b, 30);
}

// Twenty steps with one step function. `words` is the block's first word of the segment in the
// stored schedules: step i reads words[8 * (i / 4) + i % 4].
template <auto Step>
TESSMOOR_FORCE_INLINE void TwentySteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                                       std::uint32_t& e, const std::uint32_t* words) {
    Step(a, b, c, d, e, words[0]);
    Step(e, a, b, c, d, words[1]);
    Step(d, e, a, b, c, words[2]);
    Step(c, d, e, a, b, words[3]);
    Step(b, c, d, e, a, words[8]);
    Step(a, b, c, d, e, words[9]);
    Step(e, a, b, c, d, words[10]);
    Step(d, e, a, b, c, words[11]);
    Step(c, d, e, a, b, words[16]);
    Step(b, c, d, e, a, words[17]);
    Step(a, b, c, d, e, words[18]);
    Step(e, a, b, c, d, words[19]);
    Step(d, e, a, b, c, words[24]);
    Step(c, d, e, a, b, words[25]);
    Step(b, c, d, e, a, words[26]);
    Step(a, b, c, d, e, words[27]);
    Step(e, a, b, c, d, words[32]);
    Step(d, e, a, b, c, words[33]);
    Step(c, d, e, a, b, words[34]);
    Step(b, c, d, e, a, words[35]);
}

struct TSha1Avx2 {
    static constexpr std::size_t kScheduleWords = 160;
    using TScheduler = tessmoor::TScheduler;

    // The steps of one block of the two whose schedules are stored, with the ten groups of
    // `next` of the same half computed among them, two or three per twenty steps.
    template <int Half>
    static TESSMOOR_FORCE_INLINE void Compress(std::uint32_t state[5], const std::uint32_t* schedules, TScheduler& next) {
        constexpr int kFirst = 10 * Half;
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        const std::uint32_t* words = schedules + 4 * Half;
        next.Steps<kFirst, kFirst + 2>();
        TwentySteps<StepChoose>(a, b, c, d, e, words);
        next.Steps<kFirst + 2, kFirst + 5>();
        TwentySteps<StepParity>(a, b, c, d, e, words + 40);
        next.Steps<kFirst + 5, kFirst + 7>();
        TwentySteps<StepMajority>(a, b, c, d, e, words + 80);
        next.Steps<kFirst + 7, kFirst + 10>();
        TwentySteps<StepParity>(a, b, c, d, e, words + 120);
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
};

}  // namespace

void Sha1BlocksAvx2(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
    CompressInPairs<TSha1Avx2>(state, blocks, count);
}

}  // namespace tessmoor
