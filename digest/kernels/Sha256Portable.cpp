// SHA-256 (FIPS 180-4) in portable C++: the schedule computed ahead in a loop, then the 64
// rounds written out, each with its constant in place.
#include <bit>
#include <cstdint>

#include "digest/kernels/ForceInline.h"
#include "digest/kernels/Kernels.h"
#include "digest/kernels/SecureZero.h"

namespace tessmoor {

namespace {

// Compilers turn this into a single byte-swapping load.
TESSMOOR_FORCE_INLINE std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    // The first byte becomes the most significant one, so 80 00 00 00 loads as 0x80000000. The
    // widening before the shifts keeps that case out of signed arithmetic.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

// The last term is a shift, not a rotation, so its low three bits are dropped. For x = 1 the
// rotations give 0x02000000 and 0x00004000 and the shift gives 0, in all 0x02004000.
TESSMOOR_FORCE_INLINE std::uint32_t SmallSigma0(std::uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
// Here too the last term is a shift. For x = 1 the result is 0x00008000 ^ 0x00002000 = 0x0000a000.
TESSMOOR_FORCE_INLINE std::uint32_t SmallSigma1(std::uint32_t x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }

// One round; the caller rotates the roles of the eight words instead of moving them.
// `kw` is the round constant plus the schedule word, both known ahead of the round.
TESSMOOR_FORCE_INLINE void Round(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d,
                         std::uint32_t e, std::uint32_t f, std::uint32_t g, std::uint32_t& h, std::uint32_t kw) {
    // g ^ (e & (f ^ g)) takes the bit of f where e has a 1 and the bit of g where it has a 0. The
    // sum is kept in a local because both d and h need it, and h is about to be overwritten.
    const std::uint32_t t1 =
        h + kw + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + (g ^ (e & (f ^ g)));
    // This becomes e of the next round.
    d += t1;
    // This becomes a of the next round. The last term is the majority of a, b and c: a bit is set
    // where at least two of them have it.
    h = t1 + (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) | (c & (a | b)));
}

}  // namespace

// Folds `count` whole 64-byte blocks into `state` in order, each block starting from the result of
// the one before. The caller supplies the padding; a count of 0 changes nothing in `state`.
void Sha256BlocksPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
    // The full schedule is kept rather than a 16-word window, so the rounds can index it directly
    // by round number. It is reused for each block.
    std::uint32_t w[64];
    for (; count > 0; --count, blocks += 64) {
        for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian32(blocks + 4 * t);
        // The loop must ascend, since from t = 18 on W[t-2] is itself a word computed here. The
        // first pass, t = 16, reads W[14], W[9], W[1] and W[0].
        for (int t = 16; t < 64; ++t)
            w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];

        // The rounds change only these copies; `state` keeps the values that are added back after
        // round 63.
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];

        // Each call updates the words passed as d and h, which the next call receives as e and a.
        // The argument list therefore moves by one place per round and returns to a..h after
        // eight, which is why the calls stand in groups of eight. A constant must stay with the
        // word of the same index; both additions wrap modulo 2^32.
        Round(a, b, c, d, e, f, g, h, 0x428a2f98u + w[0]);
        Round(h, a, b, c, d, e, f, g, 0x71374491u + w[1]);
        Round(g, h, a, b, c, d, e, f, 0xb5c0fbcfu + w[2]);
        Round(f, g, h, a, b, c, d, e, 0xe9b5dba5u + w[3]);
        Round(e, f, g, h, a, b, c, d, 0x3956c25bu + w[4]);
        Round(d, e, f, g, h, a, b, c, 0x59f111f1u + w[5]);
        Round(c, d, e, f, g, h, a, b, 0x923f82a4u + w[6]);
        Round(b, c, d, e, f, g, h, a, 0xab1c5ed5u + w[7]);

        Round(a, b, c, d, e, f, g, h, 0xd807aa98u + w[8]);
        Round(h, a, b, c, d, e, f, g, 0x12835b01u + w[9]);
        Round(g, h, a, b, c, d, e, f, 0x243185beu + w[10]);
        Round(f, g, h, a, b, c, d, e, 0x550c7dc3u + w[11]);
        Round(e, f, g, h, a, b, c, d, 0x72be5d74u + w[12]);
        Round(d, e, f, g, h, a, b, c, 0x80deb1feu + w[13]);
        Round(c, d, e, f, g, h, a, b, 0x9bdc06a7u + w[14]);
        Round(b, c, d, e, f, g, h, a, 0xc19bf174u + w[15]);

        // From here on the words come from the schedule loop instead of directly from the block.
        Round(a, b, c, d, e, f, g, h, 0xe49b69c1u + w[16]);
        Round(h, a, b, c, d, e, f, g, 0xefbe4786u + w[17]);
        Round(g, h, a, b, c, d, e, f, 0x0fc19dc6u + w[18]);
        Round(f, g, h, a, b, c, d, e, 0x240ca1ccu + w[19]);
        Round(e, f, g, h, a, b, c, d, 0x2de92c6fu + w[20]);
        Round(d, e, f, g, h, a, b, c, 0x4a7484aau + w[21]);
        Round(c, d, e, f, g, h, a, b, 0x5cb0a9dcu + w[22]);
        Round(b, c, d, e, f, g, h, a, 0x76f988dau + w[23]);

        Round(a, b, c, d, e, f, g, h, 0x983e5152u + w[24]);
        Round(h, a, b, c, d, e, f, g, 0xa831c66du + w[25]);
        Round(g, h, a, b, c, d, e, f, 0xb00327c8u + w[26]);
        Round(f, g, h, a, b, c, d, e, 0xbf597fc7u + w[27]);
        Round(e, f, g, h, a, b, c, d, 0xc6e00bf3u + w[28]);
        Round(d, e, f, g, h, a, b, c, 0xd5a79147u + w[29]);
        Round(c, d, e, f, g, h, a, b, 0x06ca6351u + w[30]);
        Round(b, c, d, e, f, g, h, a, 0x14292967u + w[31]);

        Round(a, b, c, d, e, f, g, h, 0x27b70a85u + w[32]);
        Round(h, a, b, c, d, e, f, g, 0x2e1b2138u + w[33]);
        Round(g, h, a, b, c, d, e, f, 0x4d2c6dfcu + w[34]);
        Round(f, g, h, a, b, c, d, e, 0x53380d13u + w[35]);
        Round(e, f, g, h, a, b, c, d, 0x650a7354u + w[36]);
        Round(d, e, f, g, h, a, b, c, 0x766a0abbu + w[37]);
        Round(c, d, e, f, g, h, a, b, 0x81c2c92eu + w[38]);
        Round(b, c, d, e, f, g, h, a, 0x92722c85u + w[39]);

        Round(a, b, c, d, e, f, g, h, 0xa2bfe8a1u + w[40]);
        Round(h, a, b, c, d, e, f, g, 0xa81a664bu + w[41]);
        Round(g, h, a, b, c, d, e, f, 0xc24b8b70u + w[42]);
        Round(f, g, h, a, b, c, d, e, 0xc76c51a3u + w[43]);
        Round(e, f, g, h, a, b, c, d, 0xd192e819u + w[44]);
        Round(d, e, f, g, h, a, b, c, 0xd6990624u + w[45]);
        Round(c, d, e, f, g, h, a, b, 0xf40e3585u + w[46]);
        Round(b, c, d, e, f, g, h, a, 0x106aa070u + w[47]);

        Round(a, b, c, d, e, f, g, h, 0x19a4c116u + w[48]);
        Round(h, a, b, c, d, e, f, g, 0x1e376c08u + w[49]);
        Round(g, h, a, b, c, d, e, f, 0x2748774cu + w[50]);
        Round(f, g, h, a, b, c, d, e, 0x34b0bcb5u + w[51]);
        Round(e, f, g, h, a, b, c, d, 0x391c0cb3u + w[52]);
        Round(d, e, f, g, h, a, b, c, 0x4ed8aa4au + w[53]);
        Round(c, d, e, f, g, h, a, b, 0x5b9cca4fu + w[54]);
        Round(b, c, d, e, f, g, h, a, 0x682e6ff3u + w[55]);

        Round(a, b, c, d, e, f, g, h, 0x748f82eeu + w[56]);
        Round(h, a, b, c, d, e, f, g, 0x78a5636fu + w[57]);
        Round(g, h, a, b, c, d, e, f, 0x84c87814u + w[58]);
        Round(f, g, h, a, b, c, d, e, 0x8cc70208u + w[59]);
        Round(e, f, g, h, a, b, c, d, 0x90befffau + w[60]);
        Round(d, e, f, g, h, a, b, c, 0xa4506cebu + w[61]);
        Round(c, d, e, f, g, h, a, b, 0xbef9a3f7u + w[62]);
        Round(b, c, d, e, f, g, h, a, 0xc67178f2u + w[63]);

        // 64 rounds are eight full turns of the roles, so each variable again matches its state
        // word. Adding the old state keeps the block's transformation from being simply undone.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
    // The first 16 entries are the last block's message words themselves, so the array is wiped
    // before its stack space is given up. The call stands after the loop because each block
    // rewrites the whole array.
    SecureZero(w);
}

}  // namespace tessmoor
