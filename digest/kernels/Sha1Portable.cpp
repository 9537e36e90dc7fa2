// SHA-1 (FIPS 180-1) in portable C++: the 80 steps written out, the message words loaded with a
// byte swap, and the schedule kept in a circular window of 16 words.
#include <bit>
#include <cstdint>

#include "digest/kernels/ForceInline.h"
#include "digest/kernels/Kernels.h"
#include "digest/kernels/SecureZero.h"
#include "digest/kernels/Sha1Constants.h"

namespace tessmoor {

namespace {

// Compilers turn this into a single byte-swapping load.
TESSMOOR_FORCE_INLINE std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    // Each byte is widened to 32 bits first. A bare uint8_t would be promoted to signed int, and a
    // top byte of 0x80 or more shifted by 24 would reach the sign bit. Bytes 01 02 03 04 give
    // 0x01020304 whatever the host's byte order, and `bytes` needs no alignment.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

// The schedule word of step t (16 to 79), written over the word of step t - 16.
TESSMOOR_FORCE_INLINE std::uint32_t Expand(std::uint32_t (&w)[16], int t) {
    // Slot t & 15 still holds W[t-16], because the two indices differ by a whole window. For t =
    // 16 that is slot 0, and the other inputs are slots 13, 8 and 2. The calls must run once for
    // each t in ascending order, since each one destroys the oldest word.
    std::uint32_t& word = w[t & 15];
    // `word` on the right is the old W[t-16]; it is read before the assignment replaces it.
    word = std::rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ word, 1);
    return word;
}

// One step; the caller rotates the roles of the five words instead of moving them.
TESSMOOR_FORCE_INLINE void StepChoose(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                              std::uint32_t& e, std::uint32_t w) {
    // The bracketed term takes the bit of c where b has a 1 and the bit of d where b has a 0, with
    // three operations instead of the four of (b & c) | (~b & d). The sum wraps modulo 2^32, as
    // SHA-1 requires, and `e` then holds the next step's a.
    e += std::rotl(a, 5) + (d ^ (b & (c ^ d))) + kSha1Round1 + w;
    // This has to follow the sum, which reads b before its rotation. The rotated value serves as c
    // in the next step.
    b = std::rotl(b, 30);
}

// Steps 20-39 and 60-79 share this function and differ only in the constant, so the constant is a
// template parameter.
template <std::uint32_t kRound>
TESSMOOR_FORCE_INLINE void StepParity(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                              std::uint32_t& e, std::uint32_t w) {
    // The XOR of the three words sets a bit where an odd number of them have it set.
    e += std::rotl(a, 5) + (b ^ c ^ d) + kRound + w;
    b = std::rotl(b, 30);
}

TESSMOOR_FORCE_INLINE void StepMajority(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                                std::uint32_t& e, std::uint32_t w) {
    // A result bit is set where at least two of b, c and d have it. With b = 1, c = 0, d = 1 the
    // left part gives 0 and the right part 1 & 1 = 1; with d = 0 both give 0.
    e += std::rotl(a, 5) + ((b & c) | (d & (b | c))) + kSha1Round3 + w;
    b = std::rotl(b, 30);
}

}  // namespace

// Folds `count` whole 64-byte blocks into `state`, which is both input and output. Padding and the
// message length are left to the caller, and a count of 0 leaves `state` as it was.
void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t w[16];
    for (; count > 0; --count, blocks += 64) {
        const std::uint8_t* block = blocks;
        // The steps work on copies, because the state from before the block is needed again for
        // the additions at the end.
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

        // The word updated as e in one call is passed as a in the next, so the argument list
        // shifts by one place per step and repeats every five. Step 5 therefore has the same order
        // as step 0. The assignment inside the argument also fills the window that Expand reads
        // from step 16 on.
        StepChoose(a, b, c, d, e, w[ 0] = LoadBigEndian32(block +  0));
        StepChoose(e, a, b, c, d, w[ 1] = LoadBigEndian32(block +  4));
        StepChoose(d, e, a, b, c, w[ 2] = LoadBigEndian32(block +  8));
        StepChoose(c, d, e, a, b, w[ 3] = LoadBigEndian32(block + 12));
        StepChoose(b, c, d, e, a, w[ 4] = LoadBigEndian32(block + 16));
        StepChoose(a, b, c, d, e, w[ 5] = LoadBigEndian32(block + 20));
        StepChoose(e, a, b, c, d, w[ 6] = LoadBigEndian32(block + 24));
        StepChoose(d, e, a, b, c, w[ 7] = LoadBigEndian32(block + 28));
        StepChoose(c, d, e, a, b, w[ 8] = LoadBigEndian32(block + 32));
        StepChoose(b, c, d, e, a, w[ 9] = LoadBigEndian32(block + 36));
        StepChoose(a, b, c, d, e, w[10] = LoadBigEndian32(block + 40));
        StepChoose(e, a, b, c, d, w[11] = LoadBigEndian32(block + 44));
        StepChoose(d, e, a, b, c, w[12] = LoadBigEndian32(block + 48));
        StepChoose(c, d, e, a, b, w[13] = LoadBigEndian32(block + 52));
        StepChoose(b, c, d, e, a, w[14] = LoadBigEndian32(block + 56));
        StepChoose(a, b, c, d, e, w[15] = LoadBigEndian32(block + 60));
        // The block's 16 words are used up here, so this step overwrites w[0] with W[16]. The
        // choose function still applies up to step 19.
        StepChoose(e, a, b, c, d, Expand(w, 16));
        StepChoose(d, e, a, b, c, Expand(w, 17));
        StepChoose(c, d, e, a, b, Expand(w, 18));
        StepChoose(b, c, d, e, a, Expand(w, 19));

        // Twenty steps are four full turns of the roles, so each change of function starts again
        // with the order a, b, c, d, e.
        StepParity<kSha1Round2>(a, b, c, d, e, Expand(w, 20));
        StepParity<kSha1Round2>(e, a, b, c, d, Expand(w, 21));
        StepParity<kSha1Round2>(d, e, a, b, c, Expand(w, 22));
        StepParity<kSha1Round2>(c, d, e, a, b, Expand(w, 23));
        StepParity<kSha1Round2>(b, c, d, e, a, Expand(w, 24));
        StepParity<kSha1Round2>(a, b, c, d, e, Expand(w, 25));
        StepParity<kSha1Round2>(e, a, b, c, d, Expand(w, 26));
        StepParity<kSha1Round2>(d, e, a, b, c, Expand(w, 27));
        StepParity<kSha1Round2>(c, d, e, a, b, Expand(w, 28));
        StepParity<kSha1Round2>(b, c, d, e, a, Expand(w, 29));
        StepParity<kSha1Round2>(a, b, c, d, e, Expand(w, 30));
        StepParity<kSha1Round2>(e, a, b, c, d, Expand(w, 31));
        StepParity<kSha1Round2>(d, e, a, b, c, Expand(w, 32));
        StepParity<kSha1Round2>(c, d, e, a, b, Expand(w, 33));
        StepParity<kSha1Round2>(b, c, d, e, a, Expand(w, 34));
        StepParity<kSha1Round2>(a, b, c, d, e, Expand(w, 35));
        StepParity<kSha1Round2>(e, a, b, c, d, Expand(w, 36));
        StepParity<kSha1Round2>(d, e, a, b, c, Expand(w, 37));
        StepParity<kSha1Round2>(c, d, e, a, b, Expand(w, 38));
        StepParity<kSha1Round2>(b, c, d, e, a, Expand(w, 39));

        StepMajority(a, b, c, d, e, Expand(w, 40));
        StepMajority(e, a, b, c, d, Expand(w, 41));
        StepMajority(d, e, a, b, c, Expand(w, 42));
        StepMajority(c, d, e, a, b, Expand(w, 43));
        StepMajority(b, c, d, e, a, Expand(w, 44));
        StepMajority(a, b, c, d, e, Expand(w, 45));
        StepMajority(e, a, b, c, d, Expand(w, 46));
        StepMajority(d, e, a, b, c, Expand(w, 47));
        StepMajority(c, d, e, a, b, Expand(w, 48));
        StepMajority(b, c, d, e, a, Expand(w, 49));
        StepMajority(a, b, c, d, e, Expand(w, 50));
        StepMajority(e, a, b, c, d, Expand(w, 51));
        StepMajority(d, e, a, b, c, Expand(w, 52));
        StepMajority(c, d, e, a, b, Expand(w, 53));
        StepMajority(b, c, d, e, a, Expand(w, 54));
        StepMajority(a, b, c, d, e, Expand(w, 55));
        StepMajority(e, a, b, c, d, Expand(w, 56));
        StepMajority(d, e, a, b, c, Expand(w, 57));
        StepMajority(c, d, e, a, b, Expand(w, 58));
        StepMajority(b, c, d, e, a, Expand(w, 59));

        // Parity again, now with the last constant; only the template argument differs from steps
        // 20-39.
        StepParity<kSha1Round4>(a, b, c, d, e, Expand(w, 60));
        StepParity<kSha1Round4>(e, a, b, c, d, Expand(w, 61));
        StepParity<kSha1Round4>(d, e, a, b, c, Expand(w, 62));
        StepParity<kSha1Round4>(c, d, e, a, b, Expand(w, 63));
        StepParity<kSha1Round4>(b, c, d, e, a, Expand(w, 64));
        StepParity<kSha1Round4>(a, b, c, d, e, Expand(w, 65));
        StepParity<kSha1Round4>(e, a, b, c, d, Expand(w, 66));
        StepParity<kSha1Round4>(d, e, a, b, c, Expand(w, 67));
        StepParity<kSha1Round4>(c, d, e, a, b, Expand(w, 68));
        StepParity<kSha1Round4>(b, c, d, e, a, Expand(w, 69));
        StepParity<kSha1Round4>(a, b, c, d, e, Expand(w, 70));
        StepParity<kSha1Round4>(e, a, b, c, d, Expand(w, 71));
        StepParity<kSha1Round4>(d, e, a, b, c, Expand(w, 72));
        StepParity<kSha1Round4>(c, d, e, a, b, Expand(w, 73));
        StepParity<kSha1Round4>(b, c, d, e, a, Expand(w, 74));
        StepParity<kSha1Round4>(a, b, c, d, e, Expand(w, 75));
        StepParity<kSha1Round4>(e, a, b, c, d, Expand(w, 76));
        StepParity<kSha1Round4>(d, e, a, b, c, Expand(w, 77));
        StepParity<kSha1Round4>(c, d, e, a, b, Expand(w, 78));
        StepParity<kSha1Round4>(b, c, d, e, a, Expand(w, 79));

        // After 80 steps, 16 full turns, each variable is back in its own role and can be added to
        // the word it came from. Without these additions the steps could be run backwards from the
        // result.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
    // The window ends with W[64..79] of the last block, from which the recurrence could be run
    // backwards to the message words. One call after the loop is enough, since each block
    // overwrites all 16 slots.
    SecureZero(w);
}

}  // namespace tessmoor
