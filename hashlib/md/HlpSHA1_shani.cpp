// SHA-1 block function on the SHA extensions. Built with -msha -msse4.1
// -mssse3; called only when TCpuFeatures::HasSHA() is true.
//
// sha1rnds4 runs the steps. Schedule words 16..31 come from sha1msg1 and
// sha1msg2; from word 32 on, ordinary SSE instructions build them from the
// recurrence applied to itself, which leaves the SHA unit to sha1rnds4
// (sha1msg2 holds it for several cycles) and needs no word of a quad for
// another of the same quad. Each quad is built a few groups before its use.
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace HashLib {

namespace {

// A register holds four schedule words, the first in the top lane (the
// order sha1rnds4 expects): quad Q holds words 4Q .. 4Q + 3.
template <int N>
inline __m128i RotateLeft(__m128i AWords)
{
    return _mm_or_si128(_mm_slli_epi32(AWords, N), _mm_srli_epi32(AWords, 32 - N));
}

// Quad Q of the schedule from the earlier ones.
template <int Q>
inline __attribute__((always_inline)) __m128i Schedule(const __m128i (&W)[20])
{
    if constexpr (Q >= 8) {
        // W[t] = rol2(W[t-6] ^ W[t-16] ^ W[t-28] ^ W[t-32]) for t >= 32.
        const __m128i w6 = _mm_alignr_epi8(W[Q - 2], W[Q - 1], 8);
        return RotateLeft<2>(_mm_xor_si128(_mm_xor_si128(w6, W[Q - 4]), _mm_xor_si128(W[Q - 7], W[Q - 8])));
    } else {
        // W[t] = rol1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]); the last word of
        // the quad needs the first, which sha1msg2 handles.
        return _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(W[Q - 4], W[Q - 3]), W[Q - 2]), W[Q - 1]);
    }
}

// How many groups before its use a quad of the schedule is built: the
// first group builds quads 4..kAhead.
constexpr int kAhead = 4;

template <int... Qs>
inline __attribute__((always_inline)) void ScheduleQuads(__m128i (&W)[20], std::integer_sequence<int, Qs...>)
{
    ((W[Qs + 4] = Schedule<Qs + 4>(W)), ...);
}

// One group of four steps, G = 0..19, with quad G of the schedule; the quad
// kAhead groups on is built meanwhile. E alternates between the two registers.
template <int G>
inline __attribute__((always_inline)) void Group(__m128i& AAbcd, __m128i& AE0, __m128i& AE1, __m128i (&W)[20])
{
    __m128i& eIn = (G % 2 == 0) ? AE0 : AE1;
    __m128i& eNext = (G % 2 == 0) ? AE1 : AE0;
    if constexpr (G == 0)
        eIn = _mm_add_epi32(eIn, W[0]);
    else
        eIn = _mm_sha1nexte_epu32(eIn, W[G]);
    eNext = AAbcd;
    AAbcd = _mm_sha1rnds4_epu32(AAbcd, eIn, G / 5);
    if constexpr (G == 0)
        ScheduleQuads(W, std::make_integer_sequence<int, kAhead - 3>{});
    else if constexpr (G + kAhead < 20)
        W[G + kAhead] = Schedule<G + kAhead>(W);
}

template <int... Gs>
inline __attribute__((always_inline)) void AllGroups(__m128i& AAbcd, __m128i& AE0, __m128i& AE1, __m128i (&W)[20],
                                                     std::integer_sequence<int, Gs...>)
{
    (Group<Gs>(AAbcd, AE0, AE1, W), ...);
}

} // namespace

void SHA1CompressBlocksShaNi(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    // Reverses the bytes of the register: big-endian words, word 0 on top.
    const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(AState[4]), 0, 0, 0);
    __m128i e1;
    __m128i w[20];
    for (size_t n = ABlockCount; n != 0; --n, AData += 64) {
        const __m128i abcdSave = abcd;
        const __m128i eSave = e0;
        for (int q = 0; q < 4; ++q)
            w[q] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + 16 * q)), mask);
        AllGroups(abcd, e0, e1, w, std::make_integer_sequence<int, 20>{});
        e0 = _mm_sha1nexte_epu32(e0, eSave);
        abcd = _mm_add_epi32(abcd, abcdSave);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AState), _mm_shuffle_epi32(abcd, 0x1B));
    AState[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

} // namespace HashLib
#endif
