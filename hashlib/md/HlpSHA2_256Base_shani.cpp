// SHA-256 compression on the SHA extensions: two steps per sha256rnds2, the
// schedule four words at a time with sha256msg1/msg2. The state lives in
// two registers in the ABEF / CDGH order the instructions expect.
#include "md/HlpSHA2_256Base.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <utility>

namespace HashLib {

namespace {

using SHA256Compress::K;

// Steps 4Q .. 4Q+3. M holds four message quads in a ring; quad Q is M[Q % 4].
// While it runs, the quad Q+1 is finished (msg2) and quad Q+3 begun (msg1).
template <int Q>
__attribute__((always_inline)) inline void Quad(__m128i& AState0, __m128i& AState1, __m128i (&M)[4])
{
    __m128i& cur = M[Q % 4];
    __m128i msg = _mm_add_epi32(cur, _mm_load_si128(reinterpret_cast<const __m128i*>(K + 4 * Q)));
    AState1 = _mm_sha256rnds2_epu32(AState1, AState0, msg);
    if constexpr (Q >= 3 && Q <= 14) {
        __m128i& next = M[(Q + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(cur, M[(Q + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, cur);
    }
    msg = _mm_shuffle_epi32(msg, 0x0E);
    AState0 = _mm_sha256rnds2_epu32(AState0, AState1, msg);
    if constexpr (Q >= 1 && Q <= 12) {
        __m128i& prev = M[(Q + 3) % 4];
        prev = _mm_sha256msg1_epu32(prev, cur);
    }
}

template <int... Q>
__attribute__((always_inline)) inline void AllQuads(__m128i& AState0, __m128i& AState1, __m128i (&M)[4],
                                                    std::integer_sequence<int, Q...>)
{
    (Quad<Q>(AState0, AState1, M), ...);
}

} // namespace

void SHA256Compress::ShaNi(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0C0D0E0F08090A0BULL, 0x0405060700010203ULL);

    // H0..H3 and H4..H7 into ABEF and CDGH.
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AState));
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AState + 4));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);
    state1 = _mm_shuffle_epi32(state1, 0x1B);
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);

    for (; ABlockCount != 0; --ABlockCount, AData += 64) {
        const __m128i save0 = state0;
        const __m128i save1 = state1;
        const auto* in = reinterpret_cast<const __m128i*>(AData);
        __m128i m[4] = {
            _mm_shuffle_epi8(_mm_loadu_si128(in + 0), byteSwap),
            _mm_shuffle_epi8(_mm_loadu_si128(in + 1), byteSwap),
            _mm_shuffle_epi8(_mm_loadu_si128(in + 2), byteSwap),
            _mm_shuffle_epi8(_mm_loadu_si128(in + 3), byteSwap),
        };
        AllQuads(state0, state1, m, std::make_integer_sequence<int, 16>{});
        state0 = _mm_add_epi32(state0, save0);
        state1 = _mm_add_epi32(state1, save1);
    }

    tmp = _mm_shuffle_epi32(state0, 0x1B);
    state1 = _mm_shuffle_epi32(state1, 0xB1);
    state0 = _mm_blend_epi16(tmp, state1, 0xF0);
    state1 = _mm_alignr_epi8(state1, tmp, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AState), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AState + 4), state1);
}

} // namespace HashLib
#endif
