// SHA-256 compression on the SHA extensions: two steps per sha256rnds2, the
// schedule four words at a time with sha256msg1/msg2. The state lives in
// two registers in the ABEF / CDGH order the instructions expect.
#include "HlpSHA2_256Base.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <utility>

namespace {

alignas(64) constexpr uint32_t K[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2,
};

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

#endif
