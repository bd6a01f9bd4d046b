// BLAKE2s's compression with SSE4.1: the sixteen working words as four rows
// of four in XMM registers, the four G of a step side by side, the diagonal
// step by rotating rows; the rotations by 16 and 8 are byte shuffles.
#include "sponge/HlpBlake2S.h"

#include <immintrin.h>

#include <utility>

namespace HashLib {

namespace {

inline __m128i Add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
inline __m128i Xor(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
inline __m128i Ror16(__m128i x) { return _mm_shuffle_epi8(x, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13)); }
inline __m128i Ror8(__m128i x) { return _mm_shuffle_epi8(x, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12)); }
inline __m128i Ror12(__m128i x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
inline __m128i Ror7(__m128i x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }

template <int I, int J, int K, int L>
inline __m128i Quad(const uint32_t* AM)
{
    return _mm_setr_epi32(static_cast<int>(AM[I]), static_cast<int>(AM[J]), static_cast<int>(AM[K]),
                          static_cast<int>(AM[L]));
}

inline void G(__m128i& a, __m128i& b, __m128i& c, __m128i& d, __m128i x, __m128i y)
{
    a = Add(Add(a, x), b);
    d = Ror16(Xor(d, a));
    c = Add(c, d);
    b = Ror12(Xor(b, c));
    a = Add(Add(a, y), b);
    d = Ror8(Xor(d, a));
    c = Add(c, d);
    b = Ror7(Xor(b, c));
}

template <int R>
inline void Round(__m128i& a, __m128i& b, __m128i& c, __m128i& d, const uint32_t* AM)
{
    constexpr const uint8_t* s = Blake2Sigma[R];
    G(a, b, c, d, Quad<s[0], s[2], s[4], s[6]>(AM), Quad<s[1], s[3], s[5], s[7]>(AM));
    // Diagonals into columns. Row b stays: it is the last word of G to be
    // ready, so rotating a, c and d instead keeps the shuffles off the
    // critical path. Lane i then holds the G of v[4 + i]: words 14, 8, 10, 12.
    a = _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 1, 0, 3));
    c = _mm_shuffle_epi32(c, _MM_SHUFFLE(0, 3, 2, 1));
    d = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2));
    G(a, b, c, d, Quad<s[14], s[8], s[10], s[12]>(AM), Quad<s[15], s[9], s[11], s[13]>(AM));
    a = _mm_shuffle_epi32(a, _MM_SHUFFLE(0, 3, 2, 1));
    c = _mm_shuffle_epi32(c, _MM_SHUFFLE(2, 1, 0, 3));
    d = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2));
}

template <int... R>
inline void Rounds(__m128i& a, __m128i& b, __m128i& c, __m128i& d, const uint32_t* AM, std::integer_sequence<int, R...>)
{
    (Round<R>(a, b, c, d, AM), ...);
}

} // namespace

void Blake2SCompress::Sse41(uint32_t* AState, uint32_t& AT0, uint32_t& AT1, const uint8_t* ABlocks,
                            size_t ABlockCount, uint32_t AIncrement, uint32_t AF0, uint32_t AF1)
{
    __m128i h0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AState));
    __m128i h1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AState + 4));
    const __m128i iv0 = _mm_load_si128(reinterpret_cast<const __m128i*>(IV));
    const __m128i iv1 = _mm_load_si128(reinterpret_cast<const __m128i*>(IV + 4));
    for (; ABlockCount > 0; --ABlockCount, ABlocks += 64) {
        AT0 += AIncrement;
        if (AT0 < AIncrement) ++AT1;
        uint32_t m[16];
        for (int i = 0; i < 16; ++i) m[i] = Bits::LoadLE32(ABlocks + 4 * i);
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
