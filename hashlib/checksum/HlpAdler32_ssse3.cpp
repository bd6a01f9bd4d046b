// Adler-32 sums with SSSE3, 32 bytes a step: the AVX2 code's method (see
// HlpAdler32_avx2.cpp) on 128-bit registers. Built with -mssse3; called only
// when TCpuFeatures::HasSSSE3() is true.
#include "checksum/HlpAdler32.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace HashLib {

namespace {

constexpr size_t kStep = 32;
// Whole steps within the longest run the 32-bit sums allow.
constexpr size_t kRunSteps = Adler32Sums::kRun / kStep;

inline uint32_t Total(__m128i AWords)
{
    __m128i s = _mm_add_epi32(AWords, _mm_shuffle_epi32(AWords, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(s));
}

} // namespace

void Adler32Sums::Ssse3(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i weightsHigh = _mm_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17);
    const __m128i weightsLow = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const uint8_t* p = AData;
    uint32_t a = AA, b = AB;
    while (ALength >= kStep) {
        const size_t steps = ALength / kStep < kRunSteps ? ALength / kStep : kRunSteps;
        __m128i byteSums = zero, earlierSums = zero, weighted0 = zero, weighted1 = zero;
        for (size_t n = steps; n != 0; --n, p += kStep) {
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
            earlierSums = _mm_add_epi32(earlierSums, byteSums);
            byteSums = _mm_add_epi32(byteSums, _mm_add_epi32(_mm_sad_epu8(v0, zero), _mm_sad_epu8(v1, zero)));
            weighted0 = _mm_add_epi32(weighted0, _mm_madd_epi16(_mm_maddubs_epi16(v0, weightsHigh), ones));
            weighted1 = _mm_add_epi32(weighted1, _mm_madd_epi16(_mm_maddubs_epi16(v1, weightsLow), ones));
        }
        b += static_cast<uint32_t>(kStep * steps) * a + static_cast<uint32_t>(kStep) * Total(earlierSums) +
             Total(_mm_add_epi32(weighted0, weighted1));
        a += Total(byteSums);
        a %= kModulus;
        b %= kModulus;
        ALength -= steps * kStep;
    }
    if (ALength >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        b += 16 * a + Total(_mm_madd_epi16(_mm_maddubs_epi16(v, weightsLow), ones));
        a += Total(_mm_sad_epu8(v, zero));
        a %= kModulus;
        b %= kModulus;
        p += 16;
        ALength -= 16;
    }
    // The rest, fewer than 16 bytes.
    Portable(a, b, p, ALength);
    AA = a;
    AB = b;
}

} // namespace HashLib
#endif
