// BLAKE2b's compression with AVX-512 VL: the rows of the AVX2 code, with
// single-instruction rotations, and each step's message words picked from the
// whole block (two ZMM registers) by one two-source permute per step.
#include "sponge/HlpBlake2B.h"

// GCC 12's AVX-512 headers fill unused lanes from a self-initialised
// variable, which its own uninitialised-value check reports wherever an
// extract or permute is inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <utility>

namespace HashLib {

namespace {

struct TSchedule {
    // Per round: the column step's x and y words, then the diagonal step's,
    // lane i of which is the G of v[4 + i] (row b stays, a, c and d turn).
    alignas(64) uint64_t Index[12][2][8];
};

constexpr TSchedule MakeSchedule()
{
    TSchedule t{};
    for (int r = 0; r < 12; ++r)
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 4; ++i) {
                const int g = half == 0 ? i : (i + 3) % 4;
                t.Index[r][half][i] = Blake2Sigma[r % 10][8 * half + 2 * g];
                t.Index[r][half][4 + i] = Blake2Sigma[r % 10][8 * half + 2 * g + 1];
            }
    return t;
}

alignas(64) constexpr TSchedule kSchedule = MakeSchedule();

inline __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi64(a, b); }
inline __m256i Xor(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }

inline void G(__m256i& a, __m256i& b, __m256i& c, __m256i& d, __m512i xy)
{
    a = Add(Add(a, _mm512_castsi512_si256(xy)), b);
    d = _mm256_ror_epi64(Xor(d, a), 32);
    c = Add(c, d);
    b = _mm256_ror_epi64(Xor(b, c), 24);
    a = Add(Add(a, _mm512_extracti64x4_epi64(xy, 1)), b);
    d = _mm256_ror_epi64(Xor(d, a), 16);
    c = Add(c, d);
    b = _mm256_ror_epi64(Xor(b, c), 63);
}

template <int R>
inline void Round(__m256i& a, __m256i& b, __m256i& c, __m256i& d, __m512i lo, __m512i hi)
{
    const __m512i column = _mm512_permutex2var_epi64(
        lo, _mm512_load_si512(reinterpret_cast<const __m512i*>(kSchedule.Index[R][0])), hi);
    const __m512i diagonal = _mm512_permutex2var_epi64(
        lo, _mm512_load_si512(reinterpret_cast<const __m512i*>(kSchedule.Index[R][1])), hi);
    G(a, b, c, d, column);
    a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(2, 1, 0, 3));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(0, 3, 2, 1));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
    G(a, b, c, d, diagonal);
    a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(0, 3, 2, 1));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(2, 1, 0, 3));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
}

template <int... R>
inline void Rounds(__m256i& a, __m256i& b, __m256i& c, __m256i& d, __m512i lo, __m512i hi,
                   std::integer_sequence<int, R...>)
{
    (Round<R>(a, b, c, d, lo, hi), ...);
}

} // namespace

void Blake2BCompress::Avx512(uint64_t* AState, uint64_t& AT0, uint64_t& AT1, const uint8_t* ABlocks,
                             size_t ABlockCount, uint64_t AIncrement, uint64_t AF0, uint64_t AF1)
{
    __m256i h0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AState));
    __m256i h1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AState + 4));
    const __m256i iv0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(IV));
    const __m256i iv1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(IV + 4));
    for (; ABlockCount > 0; --ABlockCount, ABlocks += 128) {
        AT0 += AIncrement;
        if (AT0 < AIncrement) ++AT1;
        const __m512i lo = _mm512_loadu_si512(ABlocks);
        const __m512i hi = _mm512_loadu_si512(ABlocks + 64);
        __m256i a = h0, b = h1, c = iv0;
        __m256i d = Xor(iv1, _mm256_setr_epi64x(static_cast<long long>(AT0), static_cast<long long>(AT1),
                                                 static_cast<long long>(AF0), static_cast<long long>(AF1)));
        Rounds(a, b, c, d, lo, hi, std::make_integer_sequence<int, 12>());
        h0 = Xor(h0, Xor(a, c));
        h1 = Xor(h1, Xor(b, d));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(AState), h0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(AState + 4), h1);
}

} // namespace HashLib
