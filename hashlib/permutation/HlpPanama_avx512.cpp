// Panama's pushes and pulls with AVX-512: the 17-word state in two
// registers (words 0..15, word 16 in lane 0 of the second), gamma as one
// ternary logic op, pi and theta as permutes and variable rotations, and
// each stage of the buffer as one 256-bit row.
#include "permutation/HlpPanama.h"

// GCC 12's AVX-512 intrinsics make their "undefined" lanes from variables
// that initialise themselves, which -Wuninitialized reports once inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace HashLib {

namespace {

// Permute indices: 0..15 are words 0..15 of the first register, 16 is
// word 16 (lane 0 of the second).
constexpr uint32_t Wrap17(int AValue) { return static_cast<uint32_t>(((AValue % 17) + 17) % 17); }

struct TConstants {
    alignas(64) uint32_t Next1[16]; // a[i + 1]
    alignas(64) uint32_t Next2[16]; // a[i + 2]
    // theta's inputs p[i], p[i + 1], p[i + 4], each p[j] = g[7 j] rotated
    // left by j (j + 1) / 2: the permute and the rotation of each, for
    // words 0..15 and (in lane 0) word 16.
    alignas(64) uint32_t PiIndex[3][16];
    alignas(64) uint32_t PiRotation[3][16];
    alignas(64) uint32_t PiIndex16[3][16];
    alignas(64) uint32_t PiRotation16[3][16];
    // Lanes 1..8 from the first row, 9..15 from words 0..6 of the second.
    alignas(64) uint32_t Spread[16];
};

constexpr TConstants MakeConstants()
{
    TConstants c{};
    constexpr int kTheta[3] = {0, 1, 4};
    for (int i = 0; i < 16; ++i) {
        c.Next1[i] = Wrap17(i + 1);
        c.Next2[i] = Wrap17(i + 2);
        c.Spread[i] = i == 0 ? 0 : i <= 8 ? static_cast<uint32_t>(i - 1) : static_cast<uint32_t>(16 + i - 9);
        for (int k = 0; k < 3; ++k) {
            const int j = static_cast<int>(Wrap17(i + kTheta[k]));
            c.PiIndex[k][i] = Wrap17(7 * j);
            c.PiRotation[k][i] = static_cast<uint32_t>((j * (j + 1) / 2) % 32);
            const int j16 = static_cast<int>(Wrap17(16 + kTheta[k]));
            c.PiIndex16[k][i] = Wrap17(7 * j16);
            c.PiRotation16[k][i] = static_cast<uint32_t>((j16 * (j16 + 1) / 2) % 32);
        }
    }
    return c;
}

constexpr TConstants kC = MakeConstants();

constexpr int kXor3 = 0x96;               // a ^ b ^ c
constexpr int kGamma = 0xF0 ^ (0xCC | 0x55); // a ^ (b | ~c)

inline __m512i Load(const uint32_t* AValues) { return _mm512_load_si512(AValues); }

template <bool APull>
inline __attribute__((always_inline)) void Step(__m512i& AZ0, __m512i& AZ1, uint32_t (*AStages)[8], uint32_t& ATap,
                                                const uint8_t* ABlock)
{
    const uint32_t old = ATap;
    const uint32_t t = (old - 1) & 31;
    ATap = t;

    // The lambda input: the block, or the state's words 1..8 before the pull.
    const __m256i in = APull ? _mm512_castsi512_si256(_mm512_alignr_epi32(AZ0, AZ0, 1))
                             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ABlock));

    // Gamma.
    const __m512i n1 = _mm512_permutex2var_epi32(AZ0, Load(kC.Next1), AZ1);
    const __m512i n2 = _mm512_permutex2var_epi32(AZ0, Load(kC.Next2), AZ1);
    const __m512i g0 = _mm512_ternarylogic_epi32(AZ0, n1, n2, kGamma);
    const __m512i g1 = _mm512_ternarylogic_epi32(AZ1, AZ0, n1, kGamma); // lane 0: a16 ^ (a0 | ~a1)

    // Pi and theta.
    __m512i p[3], q[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = _mm512_rolv_epi32(_mm512_permutex2var_epi32(g0, Load(kC.PiIndex[k]), g1), Load(kC.PiRotation[k]));
        q[k] = _mm512_rolv_epi32(_mm512_permutex2var_epi32(g0, Load(kC.PiIndex16[k]), g1), Load(kC.PiRotation16[k]));
    }
    const __m512i theta0 = _mm512_ternarylogic_epi32(p[0], p[1], p[2], kXor3);
    const __m512i theta1 = _mm512_ternarylogic_epi32(q[0], q[1], q[2], kXor3);

    // Lambda: row t held stage 31 and becomes stage 0; row t + 25 held
    // stage 24 and becomes stage 25. Stages 4 and 16 of before are rows
    // old + 4 and old + 16.
    __m256i* first = reinterpret_cast<__m256i*>(AStages[t]);
    __m256i* s25 = reinterpret_cast<__m256i*>(AStages[(t + 25) & 31]);
    const __m256i last = _mm256_load_si256(first);
    const __m256i s16 = _mm256_load_si256(reinterpret_cast<const __m256i*>(AStages[(old + 16) & 31]));
    const __m256i low = APull ? _mm256_load_si256(reinterpret_cast<const __m256i*>(AStages[(old + 4) & 31])) : in;
    _mm256_store_si256(s25, _mm256_xor_si256(_mm256_load_si256(s25),
                                             _mm256_permutevar8x32_epi32(last, _mm256_setr_epi32(2, 3, 4, 5, 6, 7, 0, 1))));
    _mm256_store_si256(first, _mm256_xor_si256(last, in));

    // Sigma: word 0 ^= 1, words 1..8 ^= the block or stage 4, words 9..16
    // ^= stage 16.
    const __m512i spread = _mm512_maskz_permutex2var_epi32(0xFFFE, _mm512_zextsi256_si512(low), Load(kC.Spread),
                                                           _mm512_zextsi256_si512(s16));
    AZ0 = _mm512_ternarylogic_epi32(theta0, spread, _mm512_setr_epi32(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                                    kXor3);
    AZ1 = _mm512_xor_si512(theta1, _mm512_permutexvar_epi32(_mm512_set1_epi32(7), _mm512_zextsi256_si512(s16)));
}

} // namespace

void PanamaSteps::Avx512(uint32_t* AState, uint32_t (*AStages)[8], uint32_t& ATap, const uint8_t* AData, size_t ACount)
{
    __m512i z0 = _mm512_loadu_si512(AState);
    __m512i z1 = _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(AState[16])));
    uint32_t tap = ATap;
    if (AData)
        for (size_t n = 0; n < ACount; ++n, AData += 32) Step<false>(z0, z1, AStages, tap, AData);
    else
        for (size_t n = 0; n < ACount; ++n) Step<true>(z0, z1, AStages, tap, nullptr);
    ATap = tap;
    _mm512_storeu_si512(AState, z0);
    AState[16] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(z1)));
}

} // namespace HashLib
