// SHA-1 block function on the SHA extensions. Built with -msha -msse4.1
// -mssse3; called only when TCpuFeatures::HasSHA() is true.
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace HashLib {

namespace {

// One group of four rounds, G = 0..19. The message words of later groups
// are prepared in a 4-register ring M[G % 4]: msg1 three groups ahead, the
// xor two ahead and msg2 one ahead. E alternates between the two registers.
template <int G>
inline __attribute__((always_inline)) void Group(__m128i& AAbcd, __m128i& AE0, __m128i& AE1, __m128i (&M)[4])
{
    __m128i& eIn = (G % 2 == 0) ? AE0 : AE1;
    __m128i& eNext = (G % 2 == 0) ? AE1 : AE0;
    if constexpr (G == 0)
        eIn = _mm_add_epi32(eIn, M[0]);
    else
        eIn = _mm_sha1nexte_epu32(eIn, M[G % 4]);
    eNext = AAbcd;
    if constexpr (G >= 3 && G <= 18) M[(G + 1) % 4] = _mm_sha1msg2_epu32(M[(G + 1) % 4], M[G % 4]);
    AAbcd = _mm_sha1rnds4_epu32(AAbcd, eIn, G / 5);
    if constexpr (G >= 1 && G <= 16) M[(G + 3) % 4] = _mm_sha1msg1_epu32(M[(G + 3) % 4], M[G % 4]);
    if constexpr (G >= 2 && G <= 17) M[(G + 2) % 4] = _mm_xor_si128(M[(G + 2) % 4], M[G % 4]);
}

template <int... Gs>
inline __attribute__((always_inline)) void AllGroups(__m128i& AAbcd, __m128i& AE0, __m128i& AE1, __m128i (&M)[4],
                                                     const uint8_t* AData, __m128i AMask,
                                                     std::integer_sequence<int, Gs...>)
{
    (([&] {
         if constexpr (Gs < 4)
             M[Gs] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + 16 * Gs)), AMask);
         Group<Gs>(AAbcd, AE0, AE1, M);
     }()),
     ...);
}

} // namespace

void SHA1CompressBlocksShaNi(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    // Reverses the bytes of the register: big-endian words, word 0 on top.
    const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AState)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(AState[4]), 0, 0, 0);
    __m128i e1;
    __m128i m[4];
    for (size_t n = ABlockCount; n != 0; --n, AData += 64) {
        const __m128i abcdSave = abcd;
        const __m128i eSave = e0;
        AllGroups(abcd, e0, e1, m, AData, mask, std::make_integer_sequence<int, 20>{});
        e0 = _mm_sha1nexte_epu32(e0, eSave);
        abcd = _mm_add_epi32(abcd, abcdSave);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AState), _mm_shuffle_epi32(abcd, 0x1B));
    AState[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

} // namespace HashLib
#endif
