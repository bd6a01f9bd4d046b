#pragma once
// The Keccak-f[1600] sponge absorb loop, shared by the portable unit and the
// BMI variant (which compiles the same code with ANDN and RORX). Everything
// here has internal linkage, so each unit keeps the code built with its own
// flags. No vector instructions: this is plain 64-bit code.
#include "core/HlpBits.h"

#include <cstddef>
#include <cstdint>

namespace HashLib {
namespace {

// FIPS 202, iota: the 24 round constants in round order.
alignas(64) constexpr uint64_t KeccakRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808A, 0x8000000080008000, 0x000000000000808B,
    0x0000000080000001, 0x8000000080008081, 0x8000000000008009, 0x000000000000008A, 0x0000000000000088,
    0x0000000080008009, 0x000000008000000A, 0x000000008000808B, 0x800000000000008B, 0x8000000000008089,
    0x8000000000008003, 0x8000000000008002, 0x8000000000000080, 0x000000000000800A, 0x800000008000000A,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008,
};

#define ROTL(x, n) Bits::RotateLeft64((x), (n))

// One round from the lanes AI (I = x + 5y) into EI. Theta's
// column parities c, their mix d, then row by row rho and pi into b and chi
// into the output row; iota on lane 0.
#define KECCAK_ROUND(A, E, ARC) \
    { \
        const uint64_t c0 = A##0 ^ A##5 ^ A##10 ^ A##15 ^ A##20; \
        const uint64_t c1 = A##1 ^ A##6 ^ A##11 ^ A##16 ^ A##21; \
        const uint64_t c2 = A##2 ^ A##7 ^ A##12 ^ A##17 ^ A##22; \
        const uint64_t c3 = A##3 ^ A##8 ^ A##13 ^ A##18 ^ A##23; \
        const uint64_t c4 = A##4 ^ A##9 ^ A##14 ^ A##19 ^ A##24; \
        const uint64_t d0 = c4 ^ ROTL(c1, 1); \
        const uint64_t d1 = c0 ^ ROTL(c2, 1); \
        const uint64_t d2 = c1 ^ ROTL(c3, 1); \
        const uint64_t d3 = c2 ^ ROTL(c4, 1); \
        const uint64_t d4 = c3 ^ ROTL(c0, 1); \
        { \
            const uint64_t b0 = A##0 ^ d0; \
            const uint64_t b1 = ROTL(A##6 ^ d1, 44); \
            const uint64_t b2 = ROTL(A##12 ^ d2, 43); \
            const uint64_t b3 = ROTL(A##18 ^ d3, 21); \
            const uint64_t b4 = ROTL(A##24 ^ d4, 14); \
            E##0 = b0 ^ (~b1 & b2) ^ (ARC); \
            E##1 = b1 ^ (~b2 & b3); \
            E##2 = b2 ^ (~b3 & b4); \
            E##3 = b3 ^ (~b4 & b0); \
            E##4 = b4 ^ (~b0 & b1); \
        } \
        { \
            const uint64_t b0 = ROTL(A##3 ^ d3, 28); \
            const uint64_t b1 = ROTL(A##9 ^ d4, 20); \
            const uint64_t b2 = ROTL(A##10 ^ d0, 3); \
            const uint64_t b3 = ROTL(A##16 ^ d1, 45); \
            const uint64_t b4 = ROTL(A##22 ^ d2, 61); \
            E##5 = b0 ^ (~b1 & b2); \
            E##6 = b1 ^ (~b2 & b3); \
            E##7 = b2 ^ (~b3 & b4); \
            E##8 = b3 ^ (~b4 & b0); \
            E##9 = b4 ^ (~b0 & b1); \
        } \
        { \
            const uint64_t b0 = ROTL(A##1 ^ d1, 1); \
            const uint64_t b1 = ROTL(A##7 ^ d2, 6); \
            const uint64_t b2 = ROTL(A##13 ^ d3, 25); \
            const uint64_t b3 = ROTL(A##19 ^ d4, 8); \
            const uint64_t b4 = ROTL(A##20 ^ d0, 18); \
            E##10 = b0 ^ (~b1 & b2); \
            E##11 = b1 ^ (~b2 & b3); \
            E##12 = b2 ^ (~b3 & b4); \
            E##13 = b3 ^ (~b4 & b0); \
            E##14 = b4 ^ (~b0 & b1); \
        } \
        { \
            const uint64_t b0 = ROTL(A##4 ^ d4, 27); \
            const uint64_t b1 = ROTL(A##5 ^ d0, 36); \
            const uint64_t b2 = ROTL(A##11 ^ d1, 10); \
            const uint64_t b3 = ROTL(A##17 ^ d2, 15); \
            const uint64_t b4 = ROTL(A##23 ^ d3, 56); \
            E##15 = b0 ^ (~b1 & b2); \
            E##16 = b1 ^ (~b2 & b3); \
            E##17 = b2 ^ (~b3 & b4); \
            E##18 = b3 ^ (~b4 & b0); \
            E##19 = b4 ^ (~b0 & b1); \
        } \
        { \
            const uint64_t b0 = ROTL(A##2 ^ d2, 62); \
            const uint64_t b1 = ROTL(A##8 ^ d3, 55); \
            const uint64_t b2 = ROTL(A##14 ^ d4, 39); \
            const uint64_t b3 = ROTL(A##15 ^ d0, 41); \
            const uint64_t b4 = ROTL(A##21 ^ d1, 2); \
            E##20 = b0 ^ (~b1 & b2); \
            E##21 = b1 ^ (~b2 & b3); \
            E##22 = b2 ^ (~b3 & b4); \
            E##23 = b3 ^ (~b4 & b0); \
            E##24 = b4 ^ (~b0 & b1); \
        } \
    }

/// Absorbs ABlockCount blocks of ALaneCount lanes (the rate in 8-byte lanes:
/// 9, 13, 16, 17 or 18) into the 25 lanes at AState. The lanes stay in
/// locals from the first block to the last.
inline __attribute__((always_inline)) void KeccakAbsorbBlocks(uint64_t* AState, const uint8_t* AData,
                                                              size_t ABlockCount, size_t ALaneCount)
{
    uint64_t a0 = AState[0], a1 = AState[1], a2 = AState[2], a3 = AState[3], a4 = AState[4];
    uint64_t a5 = AState[5], a6 = AState[6], a7 = AState[7], a8 = AState[8], a9 = AState[9];
    uint64_t a10 = AState[10], a11 = AState[11], a12 = AState[12], a13 = AState[13], a14 = AState[14];
    uint64_t a15 = AState[15], a16 = AState[16], a17 = AState[17], a18 = AState[18], a19 = AState[19];
    uint64_t a20 = AState[20], a21 = AState[21], a22 = AState[22], a23 = AState[23], a24 = AState[24];
    uint64_t e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15, e16, e17, e18, e19, e20,
        e21, e22, e23, e24;
    const size_t blockLength = ALaneCount * 8;
    for (size_t block = 0; block < ABlockCount; ++block, AData += blockLength) {
#define LANE(i) Bits::LoadLE64(AData + 8 * (i))
        a0 ^= LANE(0), a1 ^= LANE(1), a2 ^= LANE(2), a3 ^= LANE(3), a4 ^= LANE(4);
        a5 ^= LANE(5), a6 ^= LANE(6), a7 ^= LANE(7), a8 ^= LANE(8);
        if (ALaneCount > 9) {
            a9 ^= LANE(9), a10 ^= LANE(10), a11 ^= LANE(11), a12 ^= LANE(12);
            if (ALaneCount > 13) {
                a13 ^= LANE(13), a14 ^= LANE(14), a15 ^= LANE(15);
                if (ALaneCount > 16) {
                    a16 ^= LANE(16);
                    if (ALaneCount > 17) a17 ^= LANE(17);
                }
            }
        }
#undef LANE
        for (int round = 0; round < 24; round += 2) {
            KECCAK_ROUND(a, e, KeccakRoundConstants[round]);
            KECCAK_ROUND(e, a, KeccakRoundConstants[round + 1]);
        }
    }
    AState[0] = a0, AState[1] = a1, AState[2] = a2, AState[3] = a3, AState[4] = a4;
    AState[5] = a5, AState[6] = a6, AState[7] = a7, AState[8] = a8, AState[9] = a9;
    AState[10] = a10, AState[11] = a11, AState[12] = a12, AState[13] = a13, AState[14] = a14;
    AState[15] = a15, AState[16] = a16, AState[17] = a17, AState[18] = a18, AState[19] = a19;
    AState[20] = a20, AState[21] = a21, AState[22] = a22, AState[23] = a23, AState[24] = a24;
}

#undef KECCAK_ROUND
#undef ROTL

} // namespace
} // namespace HashLib
