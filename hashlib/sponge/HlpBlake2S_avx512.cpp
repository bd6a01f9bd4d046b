// BLAKE2s's compression with AVX-512 VL: the rows of the SSE4.1 code with
// single-instruction rotations, and each round's sixteen message words put in
// step order by one permute of the whole block held in a ZMM register.
#include "sponge/HlpBlake2S.h"

// GCC 12's AVX-512 headers fill unused lanes from a self-initialised
// variable, which its own uninitialised-value check reports wherever an
// extract or permute is inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <utility>

namespace HashLib {

namespace {

struct TSchedule {
    // Per round: column x, column y, diagonal x, diagonal y words; lane i of
    // the diagonal step is the G of v[4 + i] (row b stays, a, c and d turn).
    alignas(64) uint32_t Index[10][16];
};

constexpr TSchedule MakeSchedule()
{
    TSchedule t{};
    for (int r = 0; r < 10; ++r)
        for (int part = 0; part < 4; ++part)
            for (int i = 0; i < 4; ++i)
                t.Index[r][4 * part + i] = Blake2Sigma[r][8 * (part / 2) + 2 * (part < 2 ? i : (i + 3) % 4) + part % 2];
    return t;
}

alignas(64) constexpr TSchedule kSchedule = MakeSchedule();

inline __m128i Add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
inline __m128i Xor(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }

inline void G(__m128i& a, __m128i& b, __m128i& c, __m128i& d, __m128i x, __m128i y)
{
    a = Add(Add(a, x), b);
    d = _mm_ror_epi32(Xor(d, a), 16);
    c = Add(c, d);
    b = _mm_ror_epi32(Xor(b, c), 12);
    a = Add(Add(a, y), b);
    d = _mm_ror_epi32(Xor(d, a), 8);
    c = Add(c, d);
    b = _mm_ror_epi32(Xor(b, c), 7);
}

template <int R>
inline void Round(__m128i& a, __m128i& b, __m128i& c, __m128i& d, __m512i AM)
{
    const __m512i m = _mm512_permutexvar_epi32(_mm512_load_si512(kSchedule.Index[R]), AM);
    G(a, b, c, d, _mm512_castsi512_si128(m), _mm512_extracti32x4_epi32(m, 1));
    a = _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 1, 0, 3));
    c = _mm_shuffle_epi32(c, _MM_SHUFFLE(0, 3, 2, 1));
    d = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2));
    G(a, b, c, d, _mm512_extracti32x4_epi32(m, 2), _mm512_extracti32x4_epi32(m, 3));
    a = _mm_shuffle_epi32(a, _MM_SHUFFLE(0, 3, 2, 1));
    c = _mm_shuffle_epi32(c, _MM_SHUFFLE(2, 1, 0, 3));
    d = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2));
}

template <int... R>
inline void Rounds(__m128i& a, __m128i& b, __m128i& c, __m128i& d, __m512i AM, std::integer_sequence<int, R...>)
{
    (Round<R>(a, b, c, d, AM), ...);
}

} // namespace

void Blake2SCompress::Avx512(uint32_t* AState, uint32_t& AT0, uint32_t& AT1, const uint8_t* ABlocks,
                             size_t ABlockCount, uint32_t AIncrement, uint32_t AF0, uint32_t AF1)
{
    __m128i h0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AState));
    __m128i h1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AState + 4));
    const __m128i iv0 = _mm_load_si128(reinterpret_cast<const __m128i*>(IV));
    const __m128i iv1 = _mm_load_si128(reinterpret_cast<const __m128i*>(IV + 4));
    for (; ABlockCount > 0; --ABlockCount, ABlocks += 64) {
        AT0 += AIncrement;
        if (AT0 < AIncrement) ++AT1;
        const __m512i m = _mm512_loadu_si512(ABlocks);
        __m128i a = h0, b = h1, c = iv0;
        __m128i d = Xor(iv1, _mm_setr_epi32(static_cast<int>(AT0), static_cast<int>(AT1), static_cast<int>(AF0),
                                            static_cast<int>(AF1)));
        Rounds(a, b, c, d, m, std::make_integer_sequence<int, 10>());
        h0 = Xor(h0, Xor(a, c));
        h1 = Xor(h1, Xor(b, d));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AState), h0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AState + 4), h1);
}

} // namespace HashLib
