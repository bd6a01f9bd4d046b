// Adler-32 sums with AVX2, 64 bytes a step. Built with -mavx2; called only
// when TCpuFeatures::HasAVX2() is true.
//
// Over a run of n steps of 64 bytes from sums a and b:
//   a' = a + (all the bytes)
//   b' = b + 64 n a + 64 (the byte sums before each step) + (each step's bytes weighted 64 .. 1)
// The byte sums come from vpsadbw, the weighted ones from vpmaddubsw and
// vpmaddwd; the scalar sums take the totals and are reduced once per run.
#include "checksum/HlpAdler32.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace HashLib {

namespace {

constexpr size_t kStep = 64;
// Whole steps within the longest run the 32-bit sums allow.
constexpr size_t kRunSteps = Adler32Sums::kRun / kStep;

inline uint32_t Total(__m256i AWords)
{
    __m128i s = _mm_add_epi32(_mm256_castsi256_si128(AWords), _mm256_extracti128_si256(AWords, 1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(s));
}

} // namespace

void Adler32Sums::Avx2(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi16(1);
    // vpmaddubsw pairs stay below 2^15: 255 * (64 + 63).
    const __m256i weightsHigh = _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48,
                                                 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
    const __m256i weightsLow = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                                15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const uint8_t* p = AData;
    uint32_t a = AA, b = AB;
    while (ALength >= kStep) {
        const size_t steps = ALength / kStep < kRunSteps ? ALength / kStep : kRunSteps;
        __m256i byteSums = zero, earlierSums = zero, weighted0 = zero, weighted1 = zero;
        for (size_t n = steps; n != 0; --n, p += kStep) {
            const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
            earlierSums = _mm256_add_epi32(earlierSums, byteSums);
            byteSums =
                _mm256_add_epi32(byteSums, _mm256_add_epi32(_mm256_sad_epu8(v0, zero), _mm256_sad_epu8(v1, zero)));
            weighted0 = _mm256_add_epi32(weighted0, _mm256_madd_epi16(_mm256_maddubs_epi16(v0, weightsHigh), ones));
            weighted1 = _mm256_add_epi32(weighted1, _mm256_madd_epi16(_mm256_maddubs_epi16(v1, weightsLow), ones));
        }
        b += static_cast<uint32_t>(kStep * steps) * a + static_cast<uint32_t>(kStep) * Total(earlierSums) +
             Total(_mm256_add_epi32(weighted0, weighted1));
        a += Total(byteSums);
        a %= kModulus;
        b %= kModulus;
        ALength -= steps * kStep;
    }
    if (ALength >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        b += 32 * a + Total(_mm256_madd_epi16(_mm256_maddubs_epi16(v, weightsLow), ones));
        a += Total(_mm256_sad_epu8(v, zero));
        a %= kModulus;
        b %= kModulus;
        p += 32;
        ALength -= 32;
    }
    // The rest, fewer than 32 bytes.
    Portable(a, b, p, ALength);
    AA = a;
    AB = b;
}

} // namespace HashLib
#endif
