// BLAKE3 with AVX-512 (F and VL): sixteen inputs side by side in 512-bit
// registers, eight and four in 256- and 128-bit ones for shorter runs, and
// one block as four rows of the state. The rotations are single
// instructions here; whole 64-byte blocks are loaded and transposed with
// two-source permutes.
#include "sponge/HlpBlake3.h"

#if defined(__x86_64__) || defined(__i386__)

#include "core/HlpArrayOps.h"

// GCC 12's AVX-512 intrinsics fill unused operands with a self-initialised
// "undefined" value, which -Wuninitialized reports once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

namespace HashLib {

namespace Blake3 {

namespace {

inline __m512i LoadBlock(const uint8_t* p) { return _mm512_loadu_si512(p); }

// The first two transpose steps on r[0..4G-1], one block per register, in
// groups of four: u[4g + w] then holds, in its 128-bit lane k, word 4k + w
// of inputs 4g .. 4g + 3.
template <size_t G>
inline void InterleaveBlocks(const __m512i* r, __m512i* u)
{
    for (size_t g = 0; g < G; ++g) {
        const __m512i* q = r + 4 * g;
        const __m512i t0 = _mm512_unpacklo_epi32(q[0], q[1]), t1 = _mm512_unpackhi_epi32(q[0], q[1]);
        const __m512i t2 = _mm512_unpacklo_epi32(q[2], q[3]), t3 = _mm512_unpackhi_epi32(q[2], q[3]);
        u[4 * g] = _mm512_unpacklo_epi64(t0, t2);
        u[4 * g + 1] = _mm512_unpackhi_epi64(t0, t2);
        u[4 * g + 2] = _mm512_unpacklo_epi64(t1, t3);
        u[4 * g + 3] = _mm512_unpackhi_epi64(t1, t3);
    }
}

// 64-bit element indices that pair the 128-bit lanes k of two registers:
// lanes (0, 1) and (2, 3).
inline __m512i PairLow() { return _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11); }
inline __m512i PairHigh() { return _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15); }

template <typename V>
struct TRotations;

#define BLAKE3_OPS(V, ADD, XOR, ROR)                                                                                   \
    static V Add(V a, V b) { return ADD(a, b); }                                                                       \
    static V Xor(V a, V b) { return XOR(a, b); }                                                                       \
    static V Ror16(V x) { return ROR(x, 16); }                                                                         \
    static V Ror12(V x) { return ROR(x, 12); }                                                                         \
    static V Ror8(V x) { return ROR(x, 8); }                                                                           \
    static V Ror7(V x) { return ROR(x, 7); }                                                                           \
    static void Wipe(V* m) { TArrayOps::SecureZero(m, 16 * sizeof(V)); }

struct TOps16 {
    using V = __m512i;
    BLAKE3_OPS(V, _mm512_add_epi32, _mm512_xor_si512, _mm512_ror_epi32)
    static V Set1(uint32_t w) { return _mm512_set1_epi32(static_cast<int>(w)); }
    static V LoadWords(const uint32_t* w) { return _mm512_loadu_si512(w); }
    static void LoadMessage(const uint8_t* const* AInputs, size_t AAt, V* m)
    {
        V r[16], u[16];
        for (int i = 0; i < 16; ++i) r[i] = LoadBlock(AInputs[i] + AAt);
        InterleaveBlocks<4>(r, u);
        // The 128-bit lanes of u[w], u[4 + w], u[8 + w], u[12 + w] form a 4 x 4 transpose.
        for (int w = 0; w < 4; ++w) {
            const V a = _mm512_shuffle_i32x4(u[w], u[4 + w], _MM_SHUFFLE(1, 0, 1, 0));
            const V b = _mm512_shuffle_i32x4(u[w], u[4 + w], _MM_SHUFFLE(3, 2, 3, 2));
            const V c = _mm512_shuffle_i32x4(u[8 + w], u[12 + w], _MM_SHUFFLE(1, 0, 1, 0));
            const V d = _mm512_shuffle_i32x4(u[8 + w], u[12 + w], _MM_SHUFFLE(3, 2, 3, 2));
            m[w] = _mm512_shuffle_i32x4(a, c, _MM_SHUFFLE(2, 0, 2, 0));
            m[4 + w] = _mm512_shuffle_i32x4(a, c, _MM_SHUFFLE(3, 1, 3, 1));
            m[8 + w] = _mm512_shuffle_i32x4(b, d, _MM_SHUFFLE(2, 0, 2, 0));
            m[12 + w] = _mm512_shuffle_i32x4(b, d, _MM_SHUFFLE(3, 1, 3, 1));
        }
    }
    static void StoreCVs(const V* h, uint8_t* AOut)
    {
        // After interleaving, lane k of u[w] holds words 0..3 of input 4k + w
        // and lane k of u[4 + w] words 4..7.
        V u[8];
        InterleaveBlocks<2>(h, u);
        for (int w = 0; w < 4; ++w) {
            const V x = _mm512_permutex2var_epi64(u[w], PairLow(), u[4 + w]);
            const V y = _mm512_permutex2var_epi64(u[w], PairHigh(), u[4 + w]);
            uint8_t* out = AOut + 32 * w;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_castsi512_si256(x));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 128), _mm512_extracti64x4_epi64(x, 1));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 256), _mm512_castsi512_si256(y));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 384), _mm512_extracti64x4_epi64(y, 1));
        }
    }
};

struct TOps8 {
    using V = __m256i;
    BLAKE3_OPS(V, _mm256_add_epi32, _mm256_xor_si256, _mm256_ror_epi32)
    static V Set1(uint32_t w) { return _mm256_set1_epi32(static_cast<int>(w)); }
    static V LoadWords(const uint32_t* w) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)); }
    static void LoadMessage(const uint8_t* const* AInputs, size_t AAt, V* m)
    {
        __m512i r[8], u[8];
        for (int i = 0; i < 8; ++i) r[i] = LoadBlock(AInputs[i] + AAt);
        InterleaveBlocks<2>(r, u);
        for (int w = 0; w < 4; ++w) {
            const __m512i x = _mm512_permutex2var_epi64(u[w], PairLow(), u[4 + w]);
            const __m512i y = _mm512_permutex2var_epi64(u[w], PairHigh(), u[4 + w]);
            m[w] = _mm512_castsi512_si256(x);
            m[4 + w] = _mm512_extracti64x4_epi64(x, 1);
            m[8 + w] = _mm512_castsi512_si256(y);
            m[12 + w] = _mm512_extracti64x4_epi64(y, 1);
        }
    }
    static void StoreCVs(const V* h, uint8_t* AOut)
    {
        // Two registers of words 0..3 and 4..7 of eight inputs per group.
        __m512i r[4], u[4];
        for (int i = 0; i < 4; ++i)
            r[i] = _mm512_inserti64x4(_mm512_castsi256_si512(h[i]), h[4 + i], 1);
        // Lane k of u[w] (k < 2) holds words 0..3 of input 4k + w, lane
        // k + 2 its words 4..7.
        InterleaveBlocks<1>(r, u);
        const __m512i pick = _mm512_setr_epi64(0, 1, 4, 5, 2, 3, 6, 7);
        for (int w = 0; w < 4; ++w) {
            const __m512i x = _mm512_permutexvar_epi64(pick, u[w]);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(AOut + 32 * w), _mm512_castsi512_si256(x));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(AOut + 32 * (4 + w)), _mm512_extracti64x4_epi64(x, 1));
        }
    }
};

struct TOps4 {
    using V = __m128i;
    BLAKE3_OPS(V, _mm_add_epi32, _mm_xor_si128, _mm_ror_epi32)
    static V Set1(uint32_t w) { return _mm_set1_epi32(static_cast<int>(w)); }
    static V LoadWords(const uint32_t* w) { return LoadRow(w); }
    static void LoadMessage(const uint8_t* const* AInputs, size_t AAt, V* m)
    {
        __m512i r[4], u[4];
        for (int i = 0; i < 4; ++i) r[i] = LoadBlock(AInputs[i] + AAt);
        InterleaveBlocks<1>(r, u);
        for (int w = 0; w < 4; ++w) {
            m[w] = _mm512_castsi512_si128(u[w]);
            m[4 + w] = _mm512_extracti32x4_epi32(u[w], 1);
            m[8 + w] = _mm512_extracti32x4_epi32(u[w], 2);
            m[12 + w] = _mm512_extracti32x4_epi32(u[w], 3);
        }
    }
    static void StoreCVs(const V* h, uint8_t* AOut)
    {
        // Words 0..3 and 4..7 of the four inputs in two registers, then two
        // inputs' values per permute.
        __m512i z[2];
        for (int i = 0; i < 2; ++i) {
            const __m256i lo = _mm256_inserti128_si256(_mm256_castsi128_si256(h[4 * i]), h[4 * i + 1], 1);
            const __m256i hi = _mm256_inserti128_si256(_mm256_castsi128_si256(h[4 * i + 2]), h[4 * i + 3], 1);
            z[i] = _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
        }
        const __m512i first = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 1, 5, 9, 13, 17, 21, 25, 29);
        const __m512i second = _mm512_setr_epi32(2, 6, 10, 14, 18, 22, 26, 30, 3, 7, 11, 15, 19, 23, 27, 31);
        _mm512_storeu_si512(AOut, _mm512_permutex2var_epi32(z[0], first, z[1]));
        _mm512_storeu_si512(AOut + 64, _mm512_permutex2var_epi32(z[0], second, z[1]));
    }

    // Rows: the block in two 256-bit registers, each round's words picked
    // with a two-source permute.
    struct TMessage {
        __m256i Lo, Hi;
    };
    static TMessage LoadMessage(const uint8_t* ABlock)
    {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ABlock)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ABlock + 32))};
    }
    template <size_t R, size_t Q>
    static V Gather(const TMessage& m)
    {
        const __m256i index =
            _mm256_castsi128_si256(_mm_setr_epi32(RowWord(R, Q, 0), RowWord(R, Q, 1), RowWord(R, Q, 2), RowWord(R, Q, 3)));
        return _mm256_castsi256_si128(_mm256_permutex2var_epi32(m.Lo, index, m.Hi));
    }
    template <int K>
    static V Rotate(V x) { return _mm_shuffle_epi32(x, _MM_SHUFFLE((K + 3) % 4, (K + 2) % 4, (K + 1) % 4, K)); }
    static V LoadRow(const uint32_t* w) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w)); }
    static void StoreRow(void* p, V x) { _mm_storeu_si128(static_cast<__m128i*>(p), x); }
    static V SetRow(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
    {
        return _mm_setr_epi32(static_cast<int>(w0), static_cast<int>(w1), static_cast<int>(w2), static_cast<int>(w3));
    }
};

#undef BLAKE3_OPS

using TRow = TRowCompress<TOps4>;

template <typename O, size_t N>
void Lanes(const uint8_t* const* AInputs, size_t ABlocks, const uint32_t AKey[8], uint64_t ACounter, bool AIncrement,
           uint32_t AFlags, uint32_t AFirstFlags, uint32_t ALastFlags, uint8_t* AOut)
{
    HashLanes<O, N>(AInputs, ABlocks, AKey, ACounter, AIncrement, AFlags, AFirstFlags, ALastFlags, AOut);
}

const TLanes kLanes[] = {{16, &Lanes<TOps16, 16>}, {8, &Lanes<TOps8, 8>}, {4, &Lanes<TOps4, 4>}};
const THashMany kMany = {kLanes, 3, &kAvx512};

void HashChunks(const uint8_t* AInput, size_t ACount, const uint32_t AKey[8], uint64_t ACounter, uint32_t AFlags,
                uint8_t* AOut)
{
    kMany.Chunks(AInput, ACount, AKey, ACounter, AFlags, AOut);
}

void HashParents(const uint8_t* AInput, size_t ACount, const uint32_t AKey[8], uint32_t AFlags, uint8_t* AOut)
{
    kMany.Parents(AInput, ACount, AKey, AFlags, AOut);
}

} // namespace

const TKernels kAvx512 = {"avx512", &TRow::Compress, &TRow::CompressXof, &TRow::CompressBlocks, &HashChunks,
                          &HashParents};

} // namespace Blake3

} // namespace HashLib

#endif
