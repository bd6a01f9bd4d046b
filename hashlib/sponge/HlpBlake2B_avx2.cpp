// BLAKE2b's compression with AVX2: the sixteen working words as four rows of
// four in YMM registers, the four G of a step side by side, the diagonal step
// by rotating rows. The message words of each step are gathered with one
// unpack, blend or align per pair, chosen at compile time from the schedule.
#include "sponge/HlpBlake2B.h"

#include <immintrin.h>

#include <utility>

namespace HashLib {

namespace {

inline __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi64(a, b); }
inline __m256i Xor(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
inline __m256i Ror32(__m256i x) { return _mm256_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1)); }
inline __m256i Ror24(__m256i x)
{
    const __m256i bytes = _mm256_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10, 3, 4, 5, 6, 7, 0, 1,
                                           2, 11, 12, 13, 14, 15, 8, 9, 10);
    return _mm256_shuffle_epi8(x, bytes);
}
inline __m256i Ror16(__m256i x)
{
    const __m256i bytes = _mm256_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9, 2, 3, 4, 5, 6, 7, 0,
                                           1, 10, 11, 12, 13, 14, 15, 8, 9);
    return _mm256_shuffle_epi8(x, bytes);
}
inline __m256i Ror63(__m256i x) { return _mm256_or_si256(_mm256_srli_epi64(x, 63), _mm256_add_epi64(x, x)); }

// Words I and J of the message, held two per register in AM[0..7].
template <int I, int J>
inline __m128i Pair(const __m128i* AM)
{
    constexpr int a = I / 2, b = J / 2;
    if constexpr (I % 2 == 0 && J % 2 == 0)
        return _mm_unpacklo_epi64(AM[a], AM[b]);
    else if constexpr (I % 2 == 1 && J % 2 == 1)
        return _mm_unpackhi_epi64(AM[a], AM[b]);
    else if constexpr (I % 2 == 0) {
        if constexpr (a == b) return AM[a];
        return _mm_blend_epi32(AM[a], AM[b], 0xC);
    } else
        return _mm_alignr_epi8(AM[b], AM[a], 8);
}

template <int I, int J, int K, int L>
inline __m256i Quad(const __m128i* AM)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Pair<I, J>(AM)), Pair<K, L>(AM), 1);
}

inline void HalfG(__m256i& a, __m256i& b, __m256i& c, __m256i& d, __m256i x)
{
    a = Add(Add(a, x), b);
    d = Ror32(Xor(d, a));
    c = Add(c, d);
    b = Ror24(Xor(b, c));
}

inline void SecondHalfG(__m256i& a, __m256i& b, __m256i& c, __m256i& d, __m256i y)
{
    a = Add(Add(a, y), b);
    d = Ror16(Xor(d, a));
    c = Add(c, d);
    b = Ror63(Xor(b, c));
}

template <int R>
inline void Round(__m256i& a, __m256i& b, __m256i& c, __m256i& d, const __m128i* AM)
{
    constexpr const uint8_t* s = Blake2Sigma[R % 10];
    HalfG(a, b, c, d, Quad<s[0], s[2], s[4], s[6]>(AM));
    SecondHalfG(a, b, c, d, Quad<s[1], s[3], s[5], s[7]>(AM));
    // Diagonals into columns. Row b stays: it is the last word of G to be
    // ready, so rotating a, c and d instead keeps the shuffles off the
    // critical path. Lane i then holds the G of v[4 + i]: words 14, 8, 10, 12.
    a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(2, 1, 0, 3));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(0, 3, 2, 1));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
    HalfG(a, b, c, d, Quad<s[14], s[8], s[10], s[12]>(AM));
    SecondHalfG(a, b, c, d, Quad<s[15], s[9], s[11], s[13]>(AM));
    a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(0, 3, 2, 1));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(2, 1, 0, 3));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
}

template <int... R>
inline void Rounds(__m256i& a, __m256i& b, __m256i& c, __m256i& d, const __m128i* AM, std::integer_sequence<int, R...>)
{
    (Round<R>(a, b, c, d, AM), ...);
}

} // namespace

void Blake2BCompress::Avx2(uint64_t* AState, uint64_t& AT0, uint64_t& AT1, const uint8_t* ABlocks,
                           size_t ABlockCount, uint64_t AIncrement, uint64_t AF0, uint64_t AF1)
{
    __m256i h0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AState));
    __m256i h1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AState + 4));
    const __m256i iv0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(IV));
    const __m256i iv1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(IV + 4));
    for (; ABlockCount > 0; --ABlockCount, ABlocks += 128) {
        AT0 += AIncrement;
        if (AT0 < AIncrement) ++AT1;
        __m128i m[8];
        for (int i = 0; i < 8; ++i) m[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ABlocks + 16 * i));
        __m256i a = h0, b = h1, c = iv0;
        __m256i d = Xor(iv1, _mm256_setr_epi64x(static_cast<long long>(AT0), static_cast<long long>(AT1),
                                                 static_cast<long long>(AF0), static_cast<long long>(AF1)));
        Rounds(a, b, c, d, m, std::make_integer_sequence<int, 12>());
        h0 = Xor(h0, Xor(a, c));
        h1 = Xor(h1, Xor(b, d));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(AState), h0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(AState + 4), h1);
}

} // namespace HashLib
