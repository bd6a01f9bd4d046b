// BLAKE3 with SSE4.1: one block as four rows of the state (also the AVX2
// path's code for single blocks), and four inputs side by side, one per
// 32-bit lane (also the AVX2 path's tail).
#include "sponge/HlpBlake3.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstring>

namespace HashLib {

namespace Blake3 {

namespace {

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i x) { _mm_storeu_si128(static_cast<__m128i*>(p), x); }

// memcpy reads four bytes at any alignment without breaking aliasing rules; on x86 the word is
// little-endian, from bytes 4 i to 4 i + 3.
inline uint32_t Word(const uint8_t* ABlock, int i)
{
    uint32_t w;
    std::memcpy(&w, ABlock + 4 * i, 4);
    return w;
}

// r[i] := the four words i of r[0..3].
inline void Transpose(__m128i* r)
{
    // The 32-bit unpacks interleave pairs of rows and the 64-bit unpacks pair those results, so
    // r[0] becomes word 0 of r[0..3] and r[3] becomes word 3.
    const __m128i t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpackhi_epi32(r[0], r[1]);
    const __m128i t2 = _mm_unpacklo_epi32(r[2], r[3]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
    r[0] = _mm_unpacklo_epi64(t0, t2);
    r[1] = _mm_unpackhi_epi64(t0, t2);
    r[2] = _mm_unpacklo_epi64(t1, t3);
    r[3] = _mm_unpackhi_epi64(t1, t3);
}

struct TOps {
    using V = __m128i;
    static V Add(V a, V b) { return _mm_add_epi32(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    // Rotations by 16 and 8 move whole bytes, so one byte shuffle does each; 12 and 7 need two
    // shifts and an OR.
    static V Ror16(V x) { return _mm_shuffle_epi8(x, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13)); }
    static V Ror12(V x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
    static V Ror8(V x) { return _mm_shuffle_epi8(x, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12)); }
    static V Ror7(V x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }

    // Four lanes.
    static V Set1(uint32_t w) { return _mm_set1_epi32(static_cast<int>(w)); }
    static V LoadWords(const uint32_t* w) { return Load(w); }
    // Lane form: group g loads bytes 16 g to 16 g + 15 of each of the four blocks and transposes
    // them, so m[4 g + w] holds word 4 g + w of all four inputs; m[9], for example, comes from
    // bytes 36 to 39.
    static void LoadMessage(const uint8_t* const* ARows, size_t AAt, V* m)
    {
        for (int g = 0; g < 4; ++g) {
            for (size_t i = 0; i < 4; ++i) m[4 * g + i] = Load(ARows[i] + AAt + 16 * g);
            Transpose(m + 4 * g);
        }
    }
    // h[0..3] hold chaining words 0 to 3 and h[4..7] hold words 4 to 7, across four inputs. After
    // the in-place transposes, input i's 32-byte value is h[i] followed by h[4 + i].
    static void StoreCVs(V* h, uint8_t* AOut)
    {
        Transpose(h);
        Transpose(h + 4);
        for (int i = 0; i < 4; ++i) {
            Store(AOut + 32 * i, h[i]);
            Store(AOut + 32 * i + 16, h[4 + i]);
        }
    }

    // Rows. The message words are gathered from the block in memory.
    using TMessage = const uint8_t*;
    // Row form loads nothing ahead: the block pointer itself is the message, and Gather reads the
    // four words that kRowWord picks for round R, quarter Q.
    static TMessage LoadMessage(const uint8_t* ABlock) { return ABlock; }
    template <size_t R, size_t Q>
    static V Gather(TMessage ABlock)
    {
        return _mm_setr_epi32(static_cast<int>(Word(ABlock, kRowWord<R, Q, 0>)),
                              static_cast<int>(Word(ABlock, kRowWord<R, Q, 1>)),
                              static_cast<int>(Word(ABlock, kRowWord<R, Q, 2>)),
                              static_cast<int>(Word(ABlock, kRowWord<R, Q, 3>)));
    }
    // Lane j of the result takes lane (j + K) mod 4; K = 1 gives the order 1, 2, 3, 0.
    template <int K>
    static V Rotate(V x) { return _mm_shuffle_epi32(x, _MM_SHUFFLE((K + 3) % 4, (K + 2) % 4, (K + 1) % 4, K)); }
    static V LoadRow(const uint32_t* w) { return Load(w); }
    static void StoreRow(void* p, V x) { Store(p, x); }
    static V SetRow(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
    {
        return _mm_setr_epi32(static_cast<int>(w0), static_cast<int>(w1), static_cast<int>(w2), static_cast<int>(w3));
    }
};

using TRow = TRowCompress<TOps>;

} // namespace

// These wrappers give the row template external names, so the AVX2 kernel table can reuse them.
void Sse41::Compress(uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter, uint32_t AFlags)
{
    TRow::Compress(ACV, ABlock, ABlockLen, ACounter, AFlags);
}

void Sse41::CompressXof(const uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                        uint32_t AFlags, uint8_t AOut[64])
{
    TRow::CompressXof(ACV, ABlock, ABlockLen, ACounter, AFlags, AOut);
}

void Sse41::CompressBlocks(uint32_t ACV[8], const uint8_t* ABlocks, size_t ACount, uint64_t ACounter,
                           uint32_t AFlags, uint32_t AFirstFlags)
{
    TRow::CompressBlocks(ACV, ABlocks, ACount, ACounter, AFlags, AFirstFlags);
}

// Four inputs per lane group; the AVX2 table also uses this as its four-wide entry.
void Sse41::Lanes4(const uint8_t* AInput, size_t AStride, size_t AGroups, size_t ABlocks, const uint32_t AKey[8],
                   uint64_t ACounter, bool AIncrement, uint32_t AFlags, uint32_t AFirstFlags, uint32_t ALastFlags,
                   uint8_t* AOut)
{
    HashLanes<TOps, 4>(AInput, AStride, AGroups, ABlocks, AKey, ACounter, AIncrement, AFlags, AFirstFlags, ALastFlags,
                       AOut);
}

namespace {
const TLanes kLanes[] = {{4, &Sse41::Lanes4}};
} // namespace

// One lane entry, four wide, and a null last field where the AVX-512 kernel puts its tail
// reduction.
const TKernels kSse41 = {"sse41", &Sse41::Compress, &Sse41::CompressXof, &Sse41::CompressBlocks,
                         {kLanes, 1, &kSse41, nullptr}};

} // namespace Blake3

} // namespace HashLib

#endif
