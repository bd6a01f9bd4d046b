// SHA-512 compression for processors with AVX2 and BMI2. Short runs of
// blocks go one block at a time with the schedule two words per 128-bit
// register. Longer runs build the message schedule four blocks at a time in
// vector registers (one block per 64-bit lane). The steps run in scalar
// registers, where BMI2 gives rotations that keep their source. The schedule of the next four blocks is computed
// between the steps of the current ones, so the vector units work while the
// scalar units do.
#include "md/HlpSHA2_512Base.h"

#if defined(__x86_64__) || defined(__i386__)

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"

#include <immintrin.h>

#include <cstddef>

namespace HashLib {

namespace {

using SHA512Compress::K;

inline uint64_t BigSigma0(uint64_t x) { return Bits::RotateRight64(x, 28) ^ Bits::RotateRight64(x, 34) ^ Bits::RotateRight64(x, 39); }
inline uint64_t BigSigma1(uint64_t x) { return Bits::RotateRight64(x, 14) ^ Bits::RotateRight64(x, 18) ^ Bits::RotateRight64(x, 41); }

template <int N>
inline __m256i Rotr(__m256i x) { return _mm256_or_si256(_mm256_srli_epi64(x, N), _mm256_slli_epi64(x, 64 - N)); }

using TWK = uint64_t[80][4]; // W[t] + K[t] of four blocks, one per lane

// The schedule of four blocks, one block per lane. All 80 words are kept,
// and WK right behind them, so every access is at a fixed distance from
// word t.
struct TSchedule {
    __m256i W[80];
    alignas(32) TWK WK;

    // Words 0..15 of the four blocks at ABlocks[0..3], transposed so that
    // each register holds one word of every block.
    void Load(const uint8_t* const* ABlocks)
    {
        const __m256i byteSwap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                                  7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
        for (int t = 0; t < 16; t += 4) {
            const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ABlocks[0] + 8 * t));
            const __m256i r1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ABlocks[1] + 8 * t));
            const __m256i r2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ABlocks[2] + 8 * t));
            const __m256i r3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ABlocks[3] + 8 * t));
            const __m256i t0 = _mm256_unpacklo_epi64(r0, r1);
            const __m256i t1 = _mm256_unpackhi_epi64(r0, r1);
            const __m256i t2 = _mm256_unpacklo_epi64(r2, r3);
            const __m256i t3 = _mm256_unpackhi_epi64(r2, r3);
            W[t + 0] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(t0, t2, 0x20), byteSwap);
            W[t + 1] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(t1, t3, 0x20), byteSwap);
            W[t + 2] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(t0, t2, 0x31), byteSwap);
            W[t + 3] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(t1, t3, 0x31), byteSwap);
            for (int i = 0; i < 4; ++i)
                _mm256_store_si256(reinterpret_cast<__m256i*>(WK[t + i]),
                                   _mm256_add_epi64(W[t + i], _mm256_set1_epi64x(static_cast<long long>(K[t + i]))));
        }
    }

    // Words t .. t + 3 (16 <= t <= 76) of the schedule whose word t is at
    // AW; AK points at K[t].
    __attribute__((always_inline)) static void Expand4(__m256i* AW, const uint64_t* AK)
    {
        const __m256i rotr8 = _mm256_setr_epi8(1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13, 14, 15, 8,
                                               1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13, 14, 15, 8);
        constexpr size_t kWKDistance = offsetof(TSchedule, WK) / sizeof(__m256i);
#pragma GCC unroll 4
        for (int m = 0; m < 4; ++m) {
            const __m256i w2 = AW[m - 2];
            const __m256i w15 = AW[m - 15];
            const __m256i sigma1 =
                _mm256_xor_si256(_mm256_xor_si256(Rotr<19>(w2), Rotr<61>(w2)), _mm256_srli_epi64(w2, 6));
            const __m256i sigma0 = _mm256_xor_si256(_mm256_xor_si256(Rotr<1>(w15), _mm256_shuffle_epi8(w15, rotr8)),
                                                    _mm256_srli_epi64(w15, 7));
            const __m256i v = _mm256_add_epi64(_mm256_add_epi64(AW[m - 16], sigma1), _mm256_add_epi64(AW[m - 7], sigma0));
            AW[m] = v;
            _mm256_store_si256(AW + kWKDistance + m, _mm256_add_epi64(v, _mm256_set1_epi64x(static_cast<long long>(AK[m]))));
        }
    }
};

// One step, with W + K of its word in WK. The sums are grouped so that
// the new e waits for Sigma1(e) only once: h + WK and d + h + WK are ready
// before e is. Ch and Maj are sums of disjoint halves: Ch takes f where e is
// set and g where it is not; Maj(a, b, c) takes b & c where b and c agree
// and a where they differ (y = b ^ c, the previous step's x = a ^ b), so
// that a only enters one and before the sum.
#define SHA512_STEP_WITH(a, b, c, d, e, f, g, h, x, y, WK) \
    do {                                                   \
        const uint64_t hk = h + (WK);                      \
        const uint64_t dh = d + hk;                        \
        const uint64_t ch = (e & f) + (g & ~e);            \
        const uint64_t s1e = BigSigma1(e);                 \
        const uint64_t t1 = (hk + ch) + s1e;               \
        d = (dh + ch) + s1e;                               \
        h = ((t1 + (b & c)) + (a & y)) + BigSigma0(a);     \
        x = a ^ b;                                         \
    } while (0)

#define SHA512_STEP(a, b, c, d, e, f, g, h, x, y, i) SHA512_STEP_WITH(a, b, c, d, e, f, g, h, x, y, AWK[i][ALane])

#define SHA512_16STEPS(i)                                 \
    SHA512_STEP(a, b, c, d, e, f, g, h, x, y, (i) + 0);  \
    SHA512_STEP(h, a, b, c, d, e, f, g, y, x, (i) + 1);  \
    SHA512_STEP(g, h, a, b, c, d, e, f, x, y, (i) + 2);  \
    SHA512_STEP(f, g, h, a, b, c, d, e, y, x, (i) + 3);  \
    SHA512_STEP(e, f, g, h, a, b, c, d, x, y, (i) + 4);  \
    SHA512_STEP(d, e, f, g, h, a, b, c, y, x, (i) + 5);  \
    SHA512_STEP(c, d, e, f, g, h, a, b, x, y, (i) + 6);  \
    SHA512_STEP(b, c, d, e, f, g, h, a, y, x, (i) + 7);  \
    SHA512_STEP(a, b, c, d, e, f, g, h, x, y, (i) + 8);  \
    SHA512_STEP(h, a, b, c, d, e, f, g, y, x, (i) + 9);  \
    SHA512_STEP(g, h, a, b, c, d, e, f, x, y, (i) + 10); \
    SHA512_STEP(f, g, h, a, b, c, d, e, y, x, (i) + 11); \
    SHA512_STEP(e, f, g, h, a, b, c, d, x, y, (i) + 12); \
    SHA512_STEP(d, e, f, g, h, a, b, c, y, x, (i) + 13); \
    SHA512_STEP(c, d, e, f, g, h, a, b, x, y, (i) + 14); \
    SHA512_STEP(b, c, d, e, f, g, h, a, y, x, (i) + 15)

// The 80 steps of the block in lane ALane of ACurrent. Vector work is
// slipped in between every 16 steps, where the out-of-order core runs it
// alongside the scalar steps:
// - ASelf (first group of a call, lane 0): ACurrent's own words 16..79, each
//   quarter one chunk of steps before it is needed;
// - ANextPerChunk: ANextPerChunk * 4 words of ANext from word ANextFirst on,
//   after each of the first four chunks.
template <bool ASelf, int ANextPerChunk>
__attribute__((always_inline)) inline void Steps(uint64_t (&AState)[8], TSchedule& ACurrent, size_t ALane,
                                                 TSchedule& ANext, size_t ANextFirst)
{
    const TWK& AWK = ACurrent.WK;
    __m256i* selfW = ACurrent.W + 16;
    const uint64_t* selfK = K + 16;
    __m256i* nextW = ANext.W + ANextFirst;
    const uint64_t* nextK = K + ANextFirst;
    uint64_t a = AState[0], b = AState[1], c = AState[2], d = AState[3];
    uint64_t e = AState[4], f = AState[5], g = AState[6], h = AState[7];
    uint64_t x, y = b ^ c;
    for (size_t i = 0; i < 80; i += 16) {
        if constexpr (ASelf) {
            if (i < 64) {
                for (int n = 0; n < 4; ++n, selfW += 4, selfK += 4) TSchedule::Expand4(selfW, selfK);
            }
        }
        SHA512_16STEPS(i);
        if constexpr (ANextPerChunk > 0) {
            if (i < 64) {
                for (int n = 0; n < ANextPerChunk; ++n, nextW += 4, nextK += 4) TSchedule::Expand4(nextW, nextK);
            }
        }
    }
    AState[0] += a; AState[1] += b; AState[2] += c; AState[3] += d;
    AState[4] += e; AState[5] += f; AState[6] += g; AState[7] += h;
}

// Below this many blocks the transposed four-lane schedule (its load, the
// first group's own words, the wipe of 10 KB) costs more than it saves; each
// block then builds its own schedule between its steps.
constexpr size_t kMinBlocks = 16;

// A few blocks one after another, each with its own schedule built in
// 128-bit registers (two words each) between its steps: word t + 16 needs
// word t + 14 at the earliest, so two words at a time is the most one block
// allows. The eight registers hold words t .. t + 15; W + K goes through a
// 16-word ring in memory for the steps to pick up.
inline __m128i SmallSigma0x2(__m128i x)
{
    const __m128i rotr8 = _mm_setr_epi8(1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13, 14, 15, 8);
    const __m128i r1 = _mm_or_si128(_mm_srli_epi64(x, 1), _mm_slli_epi64(x, 63));
    return _mm_xor_si128(_mm_xor_si128(r1, _mm_shuffle_epi8(x, rotr8)), _mm_srli_epi64(x, 7));
}

inline __m128i SmallSigma1x2(__m128i x)
{
    const __m128i r19 = _mm_or_si128(_mm_srli_epi64(x, 19), _mm_slli_epi64(x, 45));
    const __m128i r61 = _mm_or_si128(_mm_srli_epi64(x, 61), _mm_slli_epi64(x, 3));
    return _mm_xor_si128(_mm_xor_si128(r19, r61), _mm_srli_epi64(x, 6));
}

#define SHA512_RING_STEP(a, b, c, d, e, f, g, h, x, y, i) SHA512_STEP_WITH(a, b, c, d, e, f, g, h, x, y, ring[(i) & 15])

// Words t + 16, t + 17 into X0 (which held words t, t + 1) and their W + K
// into the ring slots of words t, t + 1, which the steps read before. The
// barrier keeps the compiler from passing W + K to the steps in registers
// (two extracts per pair, and spills): through memory is much faster.
#define SHA512_RING_EXPAND(X0, X1, X4, X5, X7, t)                                                      \
    do {                                                                                          \
        const __m128i w1 = _mm_alignr_epi8(X1, X0, 8);                                            \
        const __m128i w9 = _mm_alignr_epi8(X5, X4, 8);                                            \
        X0 = _mm_add_epi64(_mm_add_epi64(X0, SmallSigma0x2(w1)), _mm_add_epi64(w9, SmallSigma1x2(X7))); \
        _mm_store_si128(reinterpret_cast<__m128i*>(ring + ((t) & 15)),                            \
                        _mm_add_epi64(X0, _mm_load_si128(reinterpret_cast<const __m128i*>(kNext + (t))))); \
        __asm__ volatile("" : : : "memory");                                                       \
    } while (0)

#define SHA512_RING_PAIR(a, b, c, d, e, f, g, h, i)       \
    SHA512_RING_STEP(a, b, c, d, e, f, g, h, x, y, (i));  \
    SHA512_RING_STEP(h, a, b, c, d, e, f, g, y, x, (i) + 1)

#define SHA512_RING_16STEPS(i, EXPAND)                     \
    SHA512_RING_PAIR(a, b, c, d, e, f, g, h, (i) + 0);     \
    EXPAND(X0, X1, X4, X5, X7, (i) + 0);                   \
    SHA512_RING_PAIR(g, h, a, b, c, d, e, f, (i) + 2);     \
    EXPAND(X1, X2, X5, X6, X0, (i) + 2);                   \
    SHA512_RING_PAIR(e, f, g, h, a, b, c, d, (i) + 4);     \
    EXPAND(X2, X3, X6, X7, X1, (i) + 4);                   \
    SHA512_RING_PAIR(c, d, e, f, g, h, a, b, (i) + 6);     \
    EXPAND(X3, X4, X7, X0, X2, (i) + 6);                   \
    SHA512_RING_PAIR(a, b, c, d, e, f, g, h, (i) + 8);     \
    EXPAND(X4, X5, X0, X1, X3, (i) + 8);                   \
    SHA512_RING_PAIR(g, h, a, b, c, d, e, f, (i) + 10);    \
    EXPAND(X5, X6, X1, X2, X4, (i) + 10);                  \
    SHA512_RING_PAIR(e, f, g, h, a, b, c, d, (i) + 12);    \
    EXPAND(X6, X7, X2, X3, X5, (i) + 12);                  \
    SHA512_RING_PAIR(c, d, e, f, g, h, a, b, (i) + 14);    \
    EXPAND(X7, X0, X3, X4, X6, (i) + 14)

#define SHA512_RING_NO_EXPAND(X0, X1, X4, X5, X7, t) (void)0

__attribute__((always_inline)) inline void RingBlock(uint64_t& a, uint64_t& b, uint64_t& c, uint64_t& d, uint64_t& e,
                                                     uint64_t& f, uint64_t& g, uint64_t& h, const uint8_t* AData,
                                                     uint64_t (&ring)[16])
{
    const __m128i byteSwap = _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    const __m128i* in = reinterpret_cast<const __m128i*>(AData);
    const __m128i* k = reinterpret_cast<const __m128i*>(K);
    __m128i X0 = _mm_shuffle_epi8(_mm_loadu_si128(in + 0), byteSwap);
    __m128i X1 = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), byteSwap);
    __m128i X2 = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), byteSwap);
    __m128i X3 = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), byteSwap);
    __m128i X4 = _mm_shuffle_epi8(_mm_loadu_si128(in + 4), byteSwap);
    __m128i X5 = _mm_shuffle_epi8(_mm_loadu_si128(in + 5), byteSwap);
    __m128i X6 = _mm_shuffle_epi8(_mm_loadu_si128(in + 6), byteSwap);
    __m128i X7 = _mm_shuffle_epi8(_mm_loadu_si128(in + 7), byteSwap);
    __m128i* r = reinterpret_cast<__m128i*>(ring);
    _mm_store_si128(r + 0, _mm_add_epi64(X0, _mm_load_si128(k + 0)));
    _mm_store_si128(r + 1, _mm_add_epi64(X1, _mm_load_si128(k + 1)));
    _mm_store_si128(r + 2, _mm_add_epi64(X2, _mm_load_si128(k + 2)));
    _mm_store_si128(r + 3, _mm_add_epi64(X3, _mm_load_si128(k + 3)));
    _mm_store_si128(r + 4, _mm_add_epi64(X4, _mm_load_si128(k + 4)));
    _mm_store_si128(r + 5, _mm_add_epi64(X5, _mm_load_si128(k + 5)));
    _mm_store_si128(r + 6, _mm_add_epi64(X6, _mm_load_si128(k + 6)));
    _mm_store_si128(r + 7, _mm_add_epi64(X7, _mm_load_si128(k + 7)));
    const uint64_t s0 = a, s1 = b, s2 = c, s3 = d, s4 = e, s5 = f, s6 = g, s7 = h;
    uint64_t x, y = b ^ c;
    // A loop of 16 steps, which bring a..h, x, y and X0..X7 back to their
    // roles. Fully unrolled, the block was 13 KB of straight code and every
    // call of two or more blocks cost about 200 ns more than the blocks
    // themselves (the decoders instead of the op cache, as far as timing
    // shows); the loop is a fifth of the size.
    const uint64_t* kNext = K + 16;
#pragma GCC unroll 1
    for (int j = 0; j < 4; ++j, kNext += 16) {
        SHA512_RING_16STEPS(0, SHA512_RING_EXPAND);
    }
    SHA512_RING_16STEPS(0, SHA512_RING_NO_EXPAND);
    a += s0; b += s1; c += s2; d += s3; e += s4; f += s5; g += s6; h += s7;
}

void InlineBlocks(uint64_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    alignas(16) uint64_t ring[16];
    uint64_t a = AState[0], b = AState[1], c = AState[2], d = AState[3];
    uint64_t e = AState[4], f = AState[5], g = AState[6], h = AState[7];
    for (; ABlockCount != 0; --ABlockCount, AData += 128) RingBlock(a, b, c, d, e, f, g, h, AData, ring);
    AState[0] = a; AState[1] = b; AState[2] = c; AState[3] = d;
    AState[4] = e; AState[5] = f; AState[6] = g; AState[7] = h;
    TArrayOps::SecureZero(ring, sizeof(ring));
}

#undef SHA512_RING_NO_EXPAND
#undef SHA512_RING_16STEPS
#undef SHA512_RING_PAIR
#undef SHA512_RING_EXPAND
#undef SHA512_RING_STEP

// A short group repeats its last block in the unused lanes.
void GroupBlocks(const uint8_t* AFirst, size_t ACount, const uint8_t* (&ABlocks)[4])
{
    for (size_t j = 0; j < 4; ++j) ABlocks[j] = AFirst + 128 * (j < ACount ? j : ACount - 1);
}

#undef SHA512_16STEPS
#undef SHA512_STEP
#undef SHA512_STEP_WITH

} // namespace

void SHA512Compress::Avx2(uint64_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    if (ABlockCount < kMinBlocks) {
        InlineBlocks(AState, AData, ABlockCount);
        return;
    }
    TSchedule schedules[2];
    uint64_t state[8];
    for (int i = 0; i < 8; ++i) state[i] = AState[i];

    const bool twoSchedules = ABlockCount > 4;
    int current = 0;
    bool first = true;
    const uint8_t* blocks[4];
    GroupBlocks(AData, ABlockCount < 4 ? ABlockCount : 4, blocks);
    schedules[current].Load(blocks);
    while (ABlockCount != 0) {
        const size_t group = ABlockCount < 4 ? ABlockCount : 4;
        const size_t next = ABlockCount - group < 4 ? ABlockCount - group : 4;
        TSchedule& cur = schedules[current];
        TSchedule& nxt = schedules[current ^ 1];
        // With a next group, group is 4, so the lanes between them build all
        // of the next schedule (words 16..79).
        if (next != 0) {
            GroupBlocks(AData + 128 * group, next, blocks);
            nxt.Load(blocks);
            if (first) {
                // Lane 0 is busy with this group's own words; lanes 1 and 2
                // take on its share of the next ones.
                Steps<true, 0>(state, cur, 0, nxt, 0);
                Steps<false, 2>(state, cur, 1, nxt, 16);
                Steps<false, 2>(state, cur, 2, nxt, 48);
                Steps<false, 0>(state, cur, 3, nxt, 0);
            } else {
                for (size_t j = 0; j < 4; ++j) Steps<false, 1>(state, cur, j, nxt, 16 + 16 * j);
            }
        } else {
            size_t j = 0;
            if (first) Steps<true, 0>(state, cur, j++, nxt, 0);
            for (; j < group; ++j) Steps<false, 0>(state, cur, j, nxt, 0);
        }
        first = false;
        AData += 128 * group;
        ABlockCount -= group;
        current ^= 1;
    }
    for (int i = 0; i < 8; ++i) AState[i] = state[i];
    TArrayOps::SecureZero(&schedules[0], sizeof(TSchedule));
    if (twoSchedules) TArrayOps::SecureZero(&schedules[1], sizeof(TSchedule));
}

} // namespace HashLib
#endif
