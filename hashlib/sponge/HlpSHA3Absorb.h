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

// One round from the lanes aI (I = x + 5y) into eI, and back. Theta's
// column parities c, their mix d, then row by row rho and pi into b and chi
// into the output row; iota on lane 0.
#define KECCAK_ROUND_A_TO_E(ARC) \
        { \
            const uint64_t c0 = a0 ^ a5 ^ a10 ^ a15 ^ a20; \
            const uint64_t c1 = a1 ^ a6 ^ a11 ^ a16 ^ a21; \
            const uint64_t c2 = a2 ^ a7 ^ a12 ^ a17 ^ a22; \
            const uint64_t c3 = a3 ^ a8 ^ a13 ^ a18 ^ a23; \
            const uint64_t c4 = a4 ^ a9 ^ a14 ^ a19 ^ a24; \
            const uint64_t d0 = c4 ^ ROTL(c1, 1); \
            const uint64_t d1 = c0 ^ ROTL(c2, 1); \
            const uint64_t d2 = c1 ^ ROTL(c3, 1); \
            const uint64_t d3 = c2 ^ ROTL(c4, 1); \
            const uint64_t d4 = c3 ^ ROTL(c0, 1); \
            { \
                const uint64_t b0 = a0 ^ d0; \
                const uint64_t b1 = ROTL(a6 ^ d1, 44); \
                const uint64_t b2 = ROTL(a12 ^ d2, 43); \
                const uint64_t b3 = ROTL(a18 ^ d3, 21); \
                const uint64_t b4 = ROTL(a24 ^ d4, 14); \
                e0 = b0 ^ (~b1 & b2) ^ ARC; \
                e1 = b1 ^ (~b2 & b3); \
                e2 = b2 ^ (~b3 & b4); \
                e3 = b3 ^ (~b4 & b0); \
                e4 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(a3 ^ d3, 28); \
                const uint64_t b1 = ROTL(a9 ^ d4, 20); \
                const uint64_t b2 = ROTL(a10 ^ d0, 3); \
                const uint64_t b3 = ROTL(a16 ^ d1, 45); \
                const uint64_t b4 = ROTL(a22 ^ d2, 61); \
                e5 = b0 ^ (~b1 & b2); \
                e6 = b1 ^ (~b2 & b3); \
                e7 = b2 ^ (~b3 & b4); \
                e8 = b3 ^ (~b4 & b0); \
                e9 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(a1 ^ d1, 1); \
                const uint64_t b1 = ROTL(a7 ^ d2, 6); \
                const uint64_t b2 = ROTL(a13 ^ d3, 25); \
                const uint64_t b3 = ROTL(a19 ^ d4, 8); \
                const uint64_t b4 = ROTL(a20 ^ d0, 18); \
                e10 = b0 ^ (~b1 & b2); \
                e11 = b1 ^ (~b2 & b3); \
                e12 = b2 ^ (~b3 & b4); \
                e13 = b3 ^ (~b4 & b0); \
                e14 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(a4 ^ d4, 27); \
                const uint64_t b1 = ROTL(a5 ^ d0, 36); \
                const uint64_t b2 = ROTL(a11 ^ d1, 10); \
                const uint64_t b3 = ROTL(a17 ^ d2, 15); \
                const uint64_t b4 = ROTL(a23 ^ d3, 56); \
                e15 = b0 ^ (~b1 & b2); \
                e16 = b1 ^ (~b2 & b3); \
                e17 = b2 ^ (~b3 & b4); \
                e18 = b3 ^ (~b4 & b0); \
                e19 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(a2 ^ d2, 62); \
                const uint64_t b1 = ROTL(a8 ^ d3, 55); \
                const uint64_t b2 = ROTL(a14 ^ d4, 39); \
                const uint64_t b3 = ROTL(a15 ^ d0, 41); \
                const uint64_t b4 = ROTL(a21 ^ d1, 2); \
                e20 = b0 ^ (~b1 & b2); \
                e21 = b1 ^ (~b2 & b3); \
                e22 = b2 ^ (~b3 & b4); \
                e23 = b3 ^ (~b4 & b0); \
                e24 = b4 ^ (~b0 & b1); \
            } \
        }

#define KECCAK_ROUND_E_TO_A(ARC) \
        { \
            const uint64_t c0 = e0 ^ e5 ^ e10 ^ e15 ^ e20; \
            const uint64_t c1 = e1 ^ e6 ^ e11 ^ e16 ^ e21; \
            const uint64_t c2 = e2 ^ e7 ^ e12 ^ e17 ^ e22; \
            const uint64_t c3 = e3 ^ e8 ^ e13 ^ e18 ^ e23; \
            const uint64_t c4 = e4 ^ e9 ^ e14 ^ e19 ^ e24; \
            const uint64_t d0 = c4 ^ ROTL(c1, 1); \
            const uint64_t d1 = c0 ^ ROTL(c2, 1); \
            const uint64_t d2 = c1 ^ ROTL(c3, 1); \
            const uint64_t d3 = c2 ^ ROTL(c4, 1); \
            const uint64_t d4 = c3 ^ ROTL(c0, 1); \
            { \
                const uint64_t b0 = e0 ^ d0; \
                const uint64_t b1 = ROTL(e6 ^ d1, 44); \
                const uint64_t b2 = ROTL(e12 ^ d2, 43); \
                const uint64_t b3 = ROTL(e18 ^ d3, 21); \
                const uint64_t b4 = ROTL(e24 ^ d4, 14); \
                a0 = b0 ^ (~b1 & b2) ^ ARC; \
                a1 = b1 ^ (~b2 & b3); \
                a2 = b2 ^ (~b3 & b4); \
                a3 = b3 ^ (~b4 & b0); \
                a4 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(e3 ^ d3, 28); \
                const uint64_t b1 = ROTL(e9 ^ d4, 20); \
                const uint64_t b2 = ROTL(e10 ^ d0, 3); \
                const uint64_t b3 = ROTL(e16 ^ d1, 45); \
                const uint64_t b4 = ROTL(e22 ^ d2, 61); \
                a5 = b0 ^ (~b1 & b2); \
                a6 = b1 ^ (~b2 & b3); \
                a7 = b2 ^ (~b3 & b4); \
                a8 = b3 ^ (~b4 & b0); \
                a9 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(e1 ^ d1, 1); \
                const uint64_t b1 = ROTL(e7 ^ d2, 6); \
                const uint64_t b2 = ROTL(e13 ^ d3, 25); \
                const uint64_t b3 = ROTL(e19 ^ d4, 8); \
                const uint64_t b4 = ROTL(e20 ^ d0, 18); \
                a10 = b0 ^ (~b1 & b2); \
                a11 = b1 ^ (~b2 & b3); \
                a12 = b2 ^ (~b3 & b4); \
                a13 = b3 ^ (~b4 & b0); \
                a14 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(e4 ^ d4, 27); \
                const uint64_t b1 = ROTL(e5 ^ d0, 36); \
                const uint64_t b2 = ROTL(e11 ^ d1, 10); \
                const uint64_t b3 = ROTL(e17 ^ d2, 15); \
                const uint64_t b4 = ROTL(e23 ^ d3, 56); \
                a15 = b0 ^ (~b1 & b2); \
                a16 = b1 ^ (~b2 & b3); \
                a17 = b2 ^ (~b3 & b4); \
                a18 = b3 ^ (~b4 & b0); \
                a19 = b4 ^ (~b0 & b1); \
            } \
            { \
                const uint64_t b0 = ROTL(e2 ^ d2, 62); \
                const uint64_t b1 = ROTL(e8 ^ d3, 55); \
                const uint64_t b2 = ROTL(e14 ^ d4, 39); \
                const uint64_t b3 = ROTL(e15 ^ d0, 41); \
                const uint64_t b4 = ROTL(e21 ^ d1, 2); \
                a20 = b0 ^ (~b1 & b2); \
                a21 = b1 ^ (~b2 & b3); \
                a22 = b2 ^ (~b3 & b4); \
                a23 = b3 ^ (~b4 & b0); \
                a24 = b4 ^ (~b0 & b1); \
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
            KECCAK_ROUND_A_TO_E(KeccakRoundConstants[round]);
            KECCAK_ROUND_E_TO_A(KeccakRoundConstants[round + 1]);
        }
    }
    AState[0] = a0, AState[1] = a1, AState[2] = a2, AState[3] = a3, AState[4] = a4;
    AState[5] = a5, AState[6] = a6, AState[7] = a7, AState[8] = a8, AState[9] = a9;
    AState[10] = a10, AState[11] = a11, AState[12] = a12, AState[13] = a13, AState[14] = a14;
    AState[15] = a15, AState[16] = a16, AState[17] = a17, AState[18] = a18, AState[19] = a19;
    AState[20] = a20, AState[21] = a21, AState[22] = a22, AState[23] = a23, AState[24] = a24;
}

#undef KECCAK_ROUND_A_TO_E
#undef KECCAK_ROUND_E_TO_A
#undef ROTL

} // namespace
} // namespace HashLib
