#pragma once
// The scalar BLAKE2 compression loop for the portable units of BLAKE2b and
// BLAKE2s. Internal linkage: only the portable units include it.
#include "core/HlpBits.h"
#include "sponge/HlpBlake2Of.h"

#include <cstddef>
#include <cstdint>

namespace HashLib {
namespace {

/// ARounds rounds of G with the right rotations AR1..AR4; the counter grows
/// by AIncrement per block. The chaining value, the counter and the sixteen
/// working words stay in locals from block to block, and the message words
/// are read from the block where they are used: on a little-endian machine
/// each is an operand straight from memory, with no copy per block.
template <typename TWord, int AR1, int AR2, int AR3, int AR4, int ARounds>
inline void Blake2PortableCompress(TWord* AState, TWord& AT0, TWord& AT1, const uint8_t* ABlocks,
                                   size_t ABlockCount, TWord AIncrement, TWord AF0, TWord AF1, const TWord* AIV)
{
    constexpr size_t W = sizeof(TWord);
    TWord h0 = AState[0], h1 = AState[1], h2 = AState[2], h3 = AState[3];
    TWord h4 = AState[4], h5 = AState[5], h6 = AState[6], h7 = AState[7];
    TWord t0 = AT0, t1 = AT1;
    for (; ABlockCount > 0; --ABlockCount, ABlocks += 16 * W) {
        t0 += AIncrement;
        if (t0 < AIncrement) ++t1;
        const uint8_t* const block = ABlocks;
        const auto m = [block](size_t i) {
            if constexpr (W == 8)
                return Bits::LoadLE64(block + 8 * i);
            else
                return Bits::LoadLE32(block + 4 * i);
        };
        TWord v0 = h0, v1 = h1, v2 = h2, v3 = h3, v4 = h4, v5 = h5, v6 = h6, v7 = h7;
        TWord v8 = AIV[0], v9 = AIV[1], v10 = AIV[2], v11 = AIV[3];
        TWord v12 = AIV[4] ^ t0, v13 = AIV[5] ^ t1, v14 = AIV[6] ^ AF0, v15 = AIV[7] ^ AF1;
// Half of G: the first half takes x with the rotations AR1 and AR2, the
// second y with AR3 and AR4. A step runs the first halves of its four G,
// then the second halves: written so, the compiler keeps the four chains
// side by side, which is a tenth faster than G after G.
#define BLAKE2_HALF_G(a, b, c, d, x, ra, rb) \
    a = a + b + (x);                          \
    d = std::rotr(d ^ a, ra);                 \
    c = c + d;                                \
    b = std::rotr(b ^ c, rb);
#define BLAKE2_STEP(a0, b0, c0, d0, a1, b1, c1, d1, a2, b2, c2, d2, a3, b3, c3, d3, s)                   \
    BLAKE2_HALF_G(a0, b0, c0, d0, m((s)[0]), AR1, AR2) BLAKE2_HALF_G(a1, b1, c1, d1, m((s)[2]), AR1, AR2) \
    BLAKE2_HALF_G(a2, b2, c2, d2, m((s)[4]), AR1, AR2) BLAKE2_HALF_G(a3, b3, c3, d3, m((s)[6]), AR1, AR2) \
    BLAKE2_HALF_G(a0, b0, c0, d0, m((s)[1]), AR3, AR4) BLAKE2_HALF_G(a1, b1, c1, d1, m((s)[3]), AR3, AR4) \
    BLAKE2_HALF_G(a2, b2, c2, d2, m((s)[5]), AR3, AR4) BLAKE2_HALF_G(a3, b3, c3, d3, m((s)[7]), AR3, AR4)
#define BLAKE2_ROUND(r)                                                                              \
    do {                                                                                             \
        constexpr const uint8_t* s = Blake2Sigma[(r) % 10];                                          \
        BLAKE2_STEP(v0, v4, v8, v12, v1, v5, v9, v13, v2, v6, v10, v14, v3, v7, v11, v15, s)         \
        BLAKE2_STEP(v0, v5, v10, v15, v1, v6, v11, v12, v2, v7, v8, v13, v3, v4, v9, v14, s + 8)     \
    } while (0)
        BLAKE2_ROUND(0);
        BLAKE2_ROUND(1);
        BLAKE2_ROUND(2);
        BLAKE2_ROUND(3);
        BLAKE2_ROUND(4);
        BLAKE2_ROUND(5);
        BLAKE2_ROUND(6);
        BLAKE2_ROUND(7);
        BLAKE2_ROUND(8);
        BLAKE2_ROUND(9);
        if constexpr (ARounds == 12) {
            BLAKE2_ROUND(10);
            BLAKE2_ROUND(11);
        }
#undef BLAKE2_ROUND
#undef BLAKE2_STEP
#undef BLAKE2_HALF_G
        h0 ^= v0 ^ v8, h1 ^= v1 ^ v9, h2 ^= v2 ^ v10, h3 ^= v3 ^ v11;
        h4 ^= v4 ^ v12, h5 ^= v5 ^ v13, h6 ^= v6 ^ v14, h7 ^= v7 ^ v15;
    }
    AState[0] = h0, AState[1] = h1, AState[2] = h2, AState[3] = h3;
    AState[4] = h4, AState[5] = h5, AState[6] = h6, AState[7] = h7;
    AT0 = t0;
    AT1 = t1;
}

} // namespace
} // namespace HashLib
