// BLAKE3 with AVX2: eight inputs side by side, one per 32-bit lane. Single
// blocks and tails of fewer than eight inputs use the SSE4.1 code.
#include "sponge/HlpBlake3.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace HashLib {

namespace Blake3 {

namespace {

// Unaligned forms, so message rows and output pointers need no 32-byte alignment.
inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void Store(void* p, __m256i x) { _mm256_storeu_si256(static_cast<__m256i*>(p), x); }

// r[i] := the eight words i of r[0..7].
inline void Transpose(__m256i* r)
{
    // Within each 128-bit half the two unpack stages do a 4 x 4 transpose, leaving word 0 of
    // r[0..3] in the low half of u[0] and word 4 in its high half; the last step joins low halves
    // (0x20) into r[0..3] and high halves (0x31) into r[4..7].
    __m256i t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
        u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
        u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
        u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
        r[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
    }
}

struct TOps {
    using V = __m256i;
    static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    // AVX2 has no 32-bit rotate. Rotations by 16 and 8 move whole bytes, so one byte shuffle per
    // 128-bit half does each; 12 and 7 need two shifts and an OR.
    static V Ror16(V x)
    {
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0,
                                                       1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
    }
    static V Ror12(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
    static V Ror8(V x)
    {
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12, 1, 2, 3,
                                                       0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
    }
    static V Ror7(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }

    static V Set1(uint32_t w) { return _mm256_set1_epi32(static_cast<int>(w)); }
    static V LoadWords(const uint32_t* w) { return Load(w); }
    // ARows[i] + AAt is input i's 64-byte block. After the two transposes m[w] holds word w of all
    // eight blocks; m[9], for example, comes from bytes 36 to 39.
    static void LoadMessage(const uint8_t* const* ARows, size_t AAt, V* m)
    {
        for (size_t i = 0; i < 8; ++i) {
            m[i] = Load(ARows[i] + AAt);
            m[8 + i] = Load(ARows[i] + AAt + 32);
        }
        Transpose(m);
        Transpose(m + 8);
    }
    // h[i] holds chaining word i of the eight inputs. The in-place transpose overwrites h so that
    // h[i] becomes input i's 32-byte value, stored at AOut + 32 i.
    static void StoreCVs(V* h, uint8_t* AOut)
    {
        Transpose(h);
        for (int i = 0; i < 8; ++i) Store(AOut + 32 * i, h[i]);
    }
};

// Widest first: eight inputs use this file's ops, four use the SSE4.1 routine.
const TLanes kLanes[] = {{8, &HashLanes<TOps, 8>}, {4, &Sse41::Lanes4}};

} // namespace

// The 2 is the entry count of kLanes. The last field, where the AVX-512 kernel puts its tail
// reduction, is null here.
const TKernels kAvx2 = {"avx2", &Sse41::Compress, &Sse41::CompressXof, &Sse41::CompressBlocks,
                        {kLanes, 2, &kAvx2, nullptr}};

} // namespace Blake3

} // namespace HashLib

#endif
