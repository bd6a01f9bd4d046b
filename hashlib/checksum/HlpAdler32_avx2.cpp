// Adler-32 sums with AVX2, 64 bytes a step (see HlpAdler32Vector.h). Built
// with -mavx2; called only when TCpuFeatures::HasAVX2() is true.
#include "checksum/HlpAdler32Vector.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace HashLib {

namespace {

// Register operations that Adler32Vector::Sums needs, on 32-byte AVX2 registers, so one step
// covers 64 bytes.
struct TAvx2 {
    static constexpr size_t kWidth = 32;
    static __m256i Zero() { return _mm256_setzero_si256(); }
    static __m256i Load(const uint8_t* AFrom) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AFrom)); }
    static __m256i Add(__m256i AX, __m256i AY) { return _mm256_add_epi32(AX, AY); }
    // A sum of absolute differences against zero adds each group of 8 bytes into the low bits of a
    // 64-bit lane, and the high 32 bits stay zero. Add's 32-bit lanes and Total's sum over all
    // lanes therefore still give the byte total.
    static __m256i ByteSums(__m256i AV) { return _mm256_sad_epu8(AV, _mm256_setzero_si256()); }
    // vpmaddubsw pairs stay below 2^15: 255 * (64 + 63).
    static __m256i Weighted(__m256i AV, __m256i AWeights)
    {
        // maddubs multiplies each unsigned byte by its signed weight and adds neighbouring
        // products into 16 bits. madd with ones then adds pairs of those into 32-bit lanes.
        return _mm256_madd_epi16(_mm256_maddubs_epi16(AV, AWeights), _mm256_set1_epi16(1));
    }
    static uint32_t Total(__m256i AX)
    {
        // Folds the upper 128 bits onto the lower half. Then 0x4E swaps the 64-bit halves and 0xB1
        // swaps neighbouring 32-bit lanes, which leaves the full total in lane 0.
        __m128i s = _mm_add_epi32(_mm256_castsi256_si128(AX), _mm256_extracti128_si256(AX, 1));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
        return static_cast<uint32_t>(_mm_cvtsi128_si32(s));
    }
    static __m256i WeightsHigh()
    {
        // Byte i of a step's first register gets weight 64 - i, its distance from the end of the
        // 64-byte step.
        return _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
                                42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
    }
    static __m256i WeightsLow()
    {
        return _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                                10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    }
};

} // namespace

void Adler32Sums::Avx2(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength)
{
    Adler32Vector::Sums<TAvx2>(AA, AB, AData, ALength);
}

} // namespace HashLib
#endif
