// BLAKE3 with AVX-512 (F and VL): sixteen inputs side by side, one per
// 32-bit lane of 512-bit registers; two to eight inputs as rows of the
// state, one block per 128-bit lane; one block as rows in 128-bit
// registers. Rotations are single instructions here.
//
// Scheduled for the processors that have AVX-512 (the lanes run about 4 %
// faster than with generic tuning); set before any include, so that the
// shared templates are compiled, and inlined, with it.
#if defined(__x86_64__) || defined(__i386__)
#ifndef __clang__
#pragma GCC target("tune=icelake-server")
#endif
#endif

#include "sponge/HlpBlake3.h"

#if defined(__x86_64__) || defined(__i386__)

// GCC 12's AVX-512 intrinsics fill unused operands with a self-initialised
// "undefined" value, which -Wuninitialized reports once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <cstring>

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

#define BLAKE3_OPS(V, ADD, XOR, ROR)                                                                                   \
    static V Add(V a, V b) { return ADD(a, b); }                                                                       \
    static V Xor(V a, V b) { return XOR(a, b); }                                                                       \
    static V Ror16(V x) { return ROR(x, 16); }                                                                         \
    static V Ror12(V x) { return ROR(x, 12); }                                                                         \
    static V Ror8(V x) { return ROR(x, 8); }                                                                           \
    static V Ror7(V x) { return ROR(x, 7); }

// Sixteen inputs, state word i of all of them in v[i].
struct TLaneOps {
    using V = __m512i;
    BLAKE3_OPS(V, _mm512_add_epi32, _mm512_xor_si512, _mm512_ror_epi32)
    static V Set1(uint32_t w) { return _mm512_set1_epi32(static_cast<int>(w)); }
    static V LoadWords(const uint32_t* w) { return _mm512_loadu_si512(w); }
    static void LoadMessage(const uint8_t* const* ARows, size_t AAt, V* m)
    {
        V r[16], u[16];
        for (size_t i = 0; i < 16; ++i) r[i] = LoadBlock(ARows[i] + AAt);
        InterleaveBlocks<4>(r, u);
        // The 128-bit lanes of u[w], u[4 + w], u[8 + w], u[12 + w] form a
        // 4 x 4 transpose of their own.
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

// One block as rows. Each round's message words are gathered from the block
// in memory: word loads and inserts wait less than permutes of registers.
struct TRowOps {
    using V = __m128i;
    BLAKE3_OPS(V, _mm_add_epi32, _mm_xor_si128, _mm_ror_epi32)
    using TMessage = const uint8_t*;
    static TMessage LoadMessage(const uint8_t* ABlock) { return ABlock; }
    static int Word(const uint8_t* ABlock, int i)
    {
        int32_t w;
        std::memcpy(&w, ABlock + 4 * i, 4);
        return w;
    }
    template <size_t R, size_t Q>
    static V Gather(TMessage ABlock)
    {
        return _mm_setr_epi32(Word(ABlock, kRowWord<R, Q, 0>), Word(ABlock, kRowWord<R, Q, 1>),
                              Word(ABlock, kRowWord<R, Q, 2>), Word(ABlock, kRowWord<R, Q, 3>));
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

// Rows of L blocks side by side, block j in 128-bit lane j: two blocks in
// 256-bit registers, four in 512-bit ones. The diagonal shuffles work lane
// by lane; each block's message words are picked from its own register by
// two-source permutes.
template <size_t L>
struct TRows;

template <>
struct TRows<2> {
    using V = __m256i;
    BLAKE3_OPS(V, _mm256_add_epi32, _mm256_xor_si256, _mm256_ror_epi32)
    template <int K>
    static V Rotate(V x) { return _mm256_shuffle_epi32(x, _MM_SHUFFLE((K + 3) % 4, (K + 2) % 4, (K + 1) % 4, K)); }
    static V Broadcast(const uint32_t* w) { return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w))); }
    static V LoadWords(const uint32_t* w) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)); }
    static void StoreCVs(V h0, V h1, uint8_t* AOut)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(AOut), _mm256_permute2x128_si256(h0, h1, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(AOut + 32), _mm256_permute2x128_si256(h0, h1, 0x31));
    }
};

template <>
struct TRows<4> {
    using V = __m512i;
    BLAKE3_OPS(V, _mm512_add_epi32, _mm512_xor_si512, _mm512_ror_epi32)
    template <int K>
    static V Rotate(V x) { return _mm512_shuffle_epi32(x, static_cast<_MM_PERM_ENUM>(_MM_SHUFFLE((K + 3) % 4, (K + 2) % 4, (K + 1) % 4, K))); }
    static V Broadcast(const uint32_t* w) { return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w))); }
    static V LoadWords(const uint32_t* w) { return _mm512_loadu_si512(w); }
    static void StoreCVs(V h0, V h1, uint8_t* AOut)
    {
        _mm512_storeu_si512(AOut, _mm512_permutex2var_epi64(h0, PairLow(), h1));
        _mm512_storeu_si512(AOut + 64, _mm512_permutex2var_epi64(h0, PairHigh(), h1));
    }
};

/// Element p of the permute index that gathers quarter Q of round R: lane
/// p / 4 takes from the first source (even lanes) or the second (odd).
constexpr int RowsIndex(size_t R, size_t Q, size_t p) { return (p / 4 % 2 ? 16 : 0) + RowWord(R, Q, p % 4); }
template <size_t R, size_t Q, size_t P>
inline constexpr int kRowsIndex = RowsIndex(R, Q, P);

template <size_t L>
struct TRowsOps : TRows<L> {
    using V = typename TRows<L>::V;
    static constexpr size_t kBlocks = L;
    struct TMessage {
        __m512i P[L];
    };
    static void LoadBlocks(TMessage& m, const uint8_t* AFirst, size_t AStride)
    {
        for (size_t j = 0; j < L; ++j) m.P[j] = LoadBlock(AFirst + AStride * j);
    }
    template <size_t R, size_t Q>
    static V Gather(const TMessage& m)
    {
        // Each argument in parentheses: clang's intrinsic is a macro.
        const __m512i index = _mm512_setr_epi32(
            (kRowsIndex<R, Q, 0>), (kRowsIndex<R, Q, 1>), (kRowsIndex<R, Q, 2>), (kRowsIndex<R, Q, 3>),
            (kRowsIndex<R, Q, 4>), (kRowsIndex<R, Q, 5>), (kRowsIndex<R, Q, 6>), (kRowsIndex<R, Q, 7>),
            (kRowsIndex<R, Q, 8>), (kRowsIndex<R, Q, 9>), (kRowsIndex<R, Q, 10>), (kRowsIndex<R, Q, 11>),
            (kRowsIndex<R, Q, 12>), (kRowsIndex<R, Q, 13>), (kRowsIndex<R, Q, 14>), (kRowsIndex<R, Q, 15>));
        if constexpr (L == 2) {
            return _mm512_castsi512_si256(_mm512_permutex2var_epi32(m.P[0], index, m.P[1]));
        } else {
            const __m512i low = _mm512_permutex2var_epi32(m.P[0], index, m.P[1]);
            const __m512i high = _mm512_permutex2var_epi32(m.P[2], index, m.P[3]);
            return _mm512_mask_blend_epi32(0xFF00, low, high);
        }
    }
};

#undef BLAKE3_OPS

// S sets of rows (O::kBlocks blocks side by side per register), interleaved
// round by round: independent chains for the out-of-order core.
template <typename O, size_t R, size_t... K>
inline __attribute__((always_inline)) void RoundOfSets(typename O::V* a, typename O::V* b, typename O::V* c,
                                                       typename O::V* d, const typename O::TMessage* m,
                                                       std::index_sequence<K...>)
{
    (TRowCompress<O>::template Round<R>(a[K], b[K], c[K], d[K], m[K]), ...);
}

template <typename O, size_t S, size_t... R>
inline __attribute__((always_inline)) void SetRounds(typename O::V* a, typename O::V* b, typename O::V* c,
                                                     typename O::V* d, const typename O::TMessage* m,
                                                     std::index_sequence<R...>)
{
    (RoundOfSets<O, R>(a, b, c, d, m, std::make_index_sequence<S>()), ...);
}

// S x O::kBlocks inputs as rows (a TLanesFunction).
template <typename O, size_t S>
void RowLanes(const uint8_t* AInput, size_t AStride, size_t AGroups, size_t ABlocks, const uint32_t AKey[8],
              uint64_t ACounter, bool AIncrement, uint32_t AFlags, uint32_t AFirstFlags, uint32_t ALastFlags,
              uint8_t* AOut)
{
    using V = typename O::V;
    constexpr size_t L = O::kBlocks;
    constexpr size_t kWidth = L * S;
    const V iv = O::Broadcast(IV);
    typename O::TMessage m[S];
    for (size_t group = 0; group < AGroups; ++group) {
        const uint8_t* input = AInput + AStride * kWidth * group;
        alignas(64) uint32_t counters[S][4 * L];
        for (size_t j = 0; j < kWidth; ++j) {
            const uint64_t counter = ACounter + (AIncrement ? kWidth * group + j : 0);
            uint32_t* row = counters[j / L] + 4 * (j % L);
            row[0] = static_cast<uint32_t>(counter);
            row[1] = static_cast<uint32_t>(counter >> 32);
            row[2] = kBlockLen;
            row[3] = 0;
        }
        V h0[S], h1[S], d0[S];
        for (size_t k = 0; k < S; ++k) {
            h0[k] = O::Broadcast(AKey);
            h1[k] = O::Broadcast(AKey + 4);
            d0[k] = O::LoadWords(counters[k]);
        }
        for (size_t block = 0; block < ABlocks; ++block) {
            for (size_t k = 0; k < S; ++k) O::LoadBlocks(m[k], input + AStride * L * k + kBlockLen * block, AStride);
            const uint32_t flags =
                AFlags | (block == 0 ? AFirstFlags : 0) | (block + 1 == ABlocks ? ALastFlags : 0);
            const uint32_t flagsRow[4] = {0, 0, 0, flags};
            V a[S], b[S], c[S], d[S];
            for (size_t k = 0; k < S; ++k) {
                a[k] = h0[k];
                b[k] = h1[k];
                c[k] = iv;
                d[k] = O::Add(d0[k], O::Broadcast(flagsRow));
            }
            SetRounds<O, S>(a, b, c, d, m, std::make_index_sequence<7>());
            for (size_t k = 0; k < S; ++k) {
                h0[k] = O::Xor(a[k], c[k]);
                h1[k] = O::Xor(b[k], d[k]);
            }
        }
        for (size_t k = 0; k < S; ++k) O::StoreCVs(h0[k], h1[k], AOut + 32 * (kWidth * group + L * k));
    }
    Wipe(m);
}

using TRow = TRowCompress<TRowOps>;

// One level of parents as rows: S sets of O::kBlocks blocks in m.
template <typename O, size_t S>
inline __attribute__((always_inline)) void ParentRows(const typename O::TMessage* m, const uint32_t AKey[8],
                                                      uint32_t AFlags, typename O::V* h0, typename O::V* h1)
{
    using V = typename O::V;
    const uint32_t dRow[4] = {0, 0, kBlockLen, AFlags | PARENT};
    V a[S], b[S], c[S], d[S];
    for (size_t k = 0; k < S; ++k) {
        a[k] = O::Broadcast(AKey);
        b[k] = O::Broadcast(AKey + 4);
        c[k] = O::Broadcast(IV);
        d[k] = O::Broadcast(dRow);
    }
    SetRounds<O, S>(a, b, c, d, m, std::make_index_sequence<7>());
    for (size_t k = 0; k < S; ++k) {
        h0[k] = O::Xor(a[k], c[k]);
        h1[k] = O::Xor(b[k], d[k]);
    }
}

// 16, 8 or 4 chaining values to the two of the level below the root: each
// level's parent blocks are paired from the one before in registers.
void ReduceTail(uint8_t* ACVs, size_t ACount, const uint32_t AKey[8], uint32_t AFlags)
{
    using O4 = TRowsOps<4>;
    using O2 = TRowsOps<2>;
    O4::TMessage four;
    if (ACount == 16) {
        O4::TMessage eight[2];
        for (size_t j = 0; j < 8; ++j) eight[j / 4].P[j % 4] = LoadBlock(ACVs + 64 * j);
        __m512i h0[2], h1[2];
        ParentRows<O4, 2>(eight, AKey, AFlags, h0, h1);
        for (size_t k = 0; k < 2; ++k) {
            four.P[2 * k] = _mm512_permutex2var_epi64(h0[k], PairLow(), h1[k]);
            four.P[2 * k + 1] = _mm512_permutex2var_epi64(h0[k], PairHigh(), h1[k]);
        }
        Wipe(eight);
    } else if (ACount == 8) {
        for (size_t j = 0; j < 4; ++j) four.P[j] = LoadBlock(ACVs + 64 * j);
    }
    O2::TMessage two;
    if (ACount >= 8) {
        __m512i h0, h1;
        ParentRows<O4, 1>(&four, AKey, AFlags, &h0, &h1);
        two.P[0] = _mm512_permutex2var_epi64(h0, PairLow(), h1);
        two.P[1] = _mm512_permutex2var_epi64(h0, PairHigh(), h1);
    } else {
        for (size_t j = 0; j < 2; ++j) two.P[j] = LoadBlock(ACVs + 64 * j);
    }
    __m256i h0, h1;
    ParentRows<O2, 1>(&two, AKey, AFlags, &h0, &h1);
    O2::StoreCVs(h0, h1, ACVs);
    Wipe(four);
    Wipe(two);
}

const TLanes kLanes[] = {{16, &HashLanes<TLaneOps, 16>},
                         {8, &RowLanes<TRowsOps<4>, 2>},
                         {4, &RowLanes<TRowsOps<4>, 1>},
                         {2, &RowLanes<TRowsOps<2>, 1>}};

} // namespace

const TKernels kAvx512 = {"avx512", &TRow::Compress, &TRow::CompressXof, &TRow::CompressBlocks,
                          {kLanes, sizeof kLanes / sizeof kLanes[0], &kAvx512, &ReduceTail}};

} // namespace Blake3

} // namespace HashLib

#endif
