#pragma once
// The scalar BLAKE2 compression loop for the portable units of BLAKE2b and
// BLAKE2s. Internal linkage: only the portable units include it.
#include "core/HlpBits.h"
#include "sponge/HlpBlake2Of.h"

#include <cstddef>
#include <cstdint>

namespace HashLib {
namespace {

/// ARounds rounds of G with the right rotations AR1..AR4, the sixteen
/// working words in locals; the counter grows by AIncrement per block.
template <typename TWord, int AR1, int AR2, int AR3, int AR4, int ARounds>
inline void Blake2PortableCompress(TWord* AState, TWord& AT0, TWord& AT1, const uint8_t* ABlocks,
                                   size_t ABlockCount, TWord AIncrement, TWord AF0, TWord AF1, const TWord* AIV)
{
    constexpr size_t W = sizeof(TWord);
    for (; ABlockCount > 0; --ABlockCount, ABlocks += 16 * W) {
        AT0 += AIncrement;
        if (AT0 < AIncrement) ++AT1;
        TWord m[16];
        for (size_t i = 0; i < 16; ++i) {
            if constexpr (W == 8)
                m[i] = Bits::LoadLE64(ABlocks + 8 * i);
            else
                m[i] = Bits::LoadLE32(ABlocks + 4 * i);
        }
        TWord v0 = AState[0], v1 = AState[1], v2 = AState[2], v3 = AState[3];
        TWord v4 = AState[4], v5 = AState[5], v6 = AState[6], v7 = AState[7];
        TWord v8 = AIV[0], v9 = AIV[1], v10 = AIV[2], v11 = AIV[3];
        TWord v12 = AIV[4] ^ AT0, v13 = AIV[5] ^ AT1, v14 = AIV[6] ^ AF0, v15 = AIV[7] ^ AF1;
#define BLAKE2_G(a, b, c, d, x, y)      \
    a = a + b + (x);                    \
    d = std::rotr(d ^ a, AR1);          \
    c = c + d;                          \
    b = std::rotr(b ^ c, AR2);          \
    a = a + b + (y);                    \
    d = std::rotr(d ^ a, AR3);          \
    c = c + d;                          \
    b = std::rotr(b ^ c, AR4)
#define BLAKE2_ROUND(r)                                                          \
    do {                                                                         \
        constexpr const uint8_t* s = Blake2Sigma[(r) % 10];                      \
        BLAKE2_G(v0, v4, v8, v12, m[s[0]], m[s[1]]);                             \
        BLAKE2_G(v1, v5, v9, v13, m[s[2]], m[s[3]]);                             \
        BLAKE2_G(v2, v6, v10, v14, m[s[4]], m[s[5]]);                            \
        BLAKE2_G(v3, v7, v11, v15, m[s[6]], m[s[7]]);                            \
        BLAKE2_G(v0, v5, v10, v15, m[s[8]], m[s[9]]);                            \
        BLAKE2_G(v1, v6, v11, v12, m[s[10]], m[s[11]]);                          \
        BLAKE2_G(v2, v7, v8, v13, m[s[12]], m[s[13]]);                           \
        BLAKE2_G(v3, v4, v9, v14, m[s[14]], m[s[15]]);                           \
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
#undef BLAKE2_G
        AState[0] ^= v0 ^ v8, AState[1] ^= v1 ^ v9, AState[2] ^= v2 ^ v10, AState[3] ^= v3 ^ v11;
        AState[4] ^= v4 ^ v12, AState[5] ^= v5 ^ v13, AState[6] ^= v6 ^ v14, AState[7] ^= v7 ^ v15;
    }
}

} // namespace
} // namespace HashLib
