// Adler-32 sums with SSSE3, 32 bytes a step (see HlpAdler32Vector.h). Built
// with -mssse3; called only when TCpuFeatures::HasSSSE3() is true.
#include "checksum/HlpAdler32Vector.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace HashLib {

namespace {

// Register operations that Adler32Vector::Sums needs, on 16-byte SSE registers, so one step covers
// 32 bytes.
struct TSsse3 {
    static constexpr size_t kWidth = 16;
    static __m128i Zero() { return _mm_setzero_si128(); }
    static __m128i Load(const uint8_t* AFrom) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(AFrom)); }
    static __m128i Add(__m128i AX, __m128i AY) { return _mm_add_epi32(AX, AY); }
    // Each group of 8 bytes is summed into the low bits of a 64-bit lane, and the high 32 bits
    // stay zero for Add and Total.
    static __m128i ByteSums(__m128i AV) { return _mm_sad_epu8(AV, _mm_setzero_si128()); }
    static __m128i Weighted(__m128i AV, __m128i AWeights)
    {
        // Multiplies each byte by its weight and sums pairs into 16 bits, then sums pairs again
        // into 32-bit lanes. Each pair is at most 255 * (32 + 31).
        return _mm_madd_epi16(_mm_maddubs_epi16(AV, AWeights), _mm_set1_epi16(1));
    }
    static uint32_t Total(__m128i AX)
    {
        // 0x4E swaps the 64-bit halves and 0xB1 swaps neighbouring lanes, so lane 0 ends up
        // holding all four.
        __m128i s = _mm_add_epi32(AX, _mm_shuffle_epi32(AX, 0x4E));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
        return static_cast<uint32_t>(_mm_cvtsi128_si32(s));
    }
    // Byte i of the first register gets weight 32 - i, its distance from the end of a 32-byte
    // step; WeightsLow carries on with 16 .. 1.
    static __m128i WeightsHigh() { return _mm_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17); }
    static __m128i WeightsLow() { return _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1); }
};

} // namespace

void Adler32Sums::Ssse3(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength)
{
    Adler32Vector::Sums<TSsse3>(AA, AB, AData, ALength);
}

} // namespace HashLib
#endif
