#pragma once
// TBlake3: BLAKE3 (2020), plain or keyed with a 32-byte key, digest of up
// to 255 bytes taken from the root's extendable output.
//
// Input is cut into 1024-byte chunks of 64-byte blocks; chunk chaining
// values are merged pairwise into a binary tree. Runs of whole chunks are
// hashed straight from the caller's buffer, several side by side (up to 16
// with AVX-512), and reduced to the two children of their subtree the same
// way; the stack merges lazily, so that the last subtree of a message can
// still give the root its children.
#include "core/HlpHash.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace HashLib {

namespace Blake3 {

inline constexpr uint32_t kBlockLen = 64;
inline constexpr uint32_t kChunkLen = 1024;
inline constexpr uint32_t kKeyLen = 32;

// Node flags.
inline constexpr uint32_t CHUNK_START = 1;
inline constexpr uint32_t CHUNK_END = 2;
inline constexpr uint32_t PARENT = 4;
inline constexpr uint32_t ROOT = 8;
inline constexpr uint32_t KEYED_HASH = 16;

// The SHA-256 initial hash words.
inline constexpr uint32_t IV[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                   0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

/// Message word j of round r is word Schedule[r][j] of the block: the
/// message permutation applied r times.
struct TSchedule {
    uint8_t W[7][16];
};
consteval TSchedule MakeSchedule()
{
    constexpr uint8_t permutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
    TSchedule s{};
    for (int j = 0; j < 16; ++j) s.W[0][j] = static_cast<uint8_t>(j);
    for (int r = 1; r < 7; ++r)
        for (int j = 0; j < 16; ++j) s.W[r][j] = s.W[r - 1][permutation[j]];
    return s;
}
inline constexpr TSchedule kSchedule = MakeSchedule();

// The compression code below is shared by all paths: each instantiates it
// with its own operations O, declared in an unnamed namespace, so that every
// instruction set keeps its own copy (and none instantiates a library
// template that another could share). O::V is a 32-bit word or a vector of
// them; O supplies Add, Xor and the four rotations of G. Everything down to
// the rounds is inlined, so the state stays in registers.
#define BLAKE3_INLINE inline __attribute__((always_inline))

/// Overwrites a local copy of message words with zeros, in a way the
/// compiler keeps; inline, as the kernels call it for every few blocks.
template <typename T>
BLAKE3_INLINE void Wipe(T& AValue)
{
    std::memset(&AValue, 0, sizeof AValue);
    asm volatile("" : : "r"(&AValue) : "memory");
}

// b is the last word computed before each sum a + m + b: a + m is formed
// first, and kept from being reassociated, so only one addition waits for b.
template <typename V>
BLAKE3_INLINE V Opaque(V x)
{
    asm("" : "+v"(x));
    return x;
}
template <>
BLAKE3_INLINE uint32_t Opaque(uint32_t x)
{
    asm("" : "+r"(x));
    return x;
}

template <typename O, typename V>
BLAKE3_INLINE void G(V& a, V& b, V& c, V& d, const V& x, const V& y)
{
    a = O::Add(Opaque(O::Add(a, x)), b);
    d = O::Ror16(O::Xor(d, a));
    c = O::Add(c, d);
    b = O::Ror12(O::Xor(b, c));
    a = O::Add(Opaque(O::Add(a, y)), b);
    d = O::Ror8(O::Xor(d, a));
    c = O::Add(c, d);
    b = O::Ror7(O::Xor(b, c));
}

// ---- Word-wise: v[i] is state word i, m[j] block word j (of one input or
// of one input per lane).

template <typename O, typename V, size_t R>
BLAKE3_INLINE void Round(V* v, const V* m)
{
    // The message is read from memory at each use, as an operand of its
    // addition, so that the registers hold the state. (The compiler would
    // otherwise keep the message words, used in every round, and spill state.)
    asm("" : "+r"(m));
    constexpr const uint8_t* s = kSchedule.W[R];
    G<O>(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);
    G<O>(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);
    G<O>(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);
    G<O>(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);
    G<O>(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);
    G<O>(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);
    G<O>(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);
    G<O>(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);
}

template <typename O, typename V, size_t... R>
BLAKE3_INLINE void RoundsOf(V* v, const V* m, std::index_sequence<R...>)
{
    (Round<O, V, R>(v, m), ...);
}

template <typename O, typename V>
BLAKE3_INLINE void Rounds(V* v, const V* m)
{
    RoundsOf<O>(v, m, std::make_index_sequence<7>());
}

/// Groups of N inputs side by side (a TLanesFunction, below). Besides the
/// word operations O supplies Set1 (a word in every lane), LoadWords (N
/// words), LoadMessage (the words of one block of each of N inputs, at byte
/// offset AAt from ARows[i], transposed into m[0..15]) and StoreCVs (h[0..7]
/// back to one 32-byte value per lane).
template <typename O, size_t N>
void HashLanes(const uint8_t* AInput, size_t AStride, size_t AGroups, size_t ABlocks, const uint32_t AKey[8],
               uint64_t ACounter, bool AIncrement, uint32_t AFlags, uint32_t AFirstFlags, uint32_t ALastFlags,
               uint8_t* AOut)
{
    using V = typename O::V;
    // The next block's words (the next group's first block at the end of a
    // group) are loaded and transposed before this block's rounds, so the
    // shuffles overlap the rounds.
    V messages[2][16];
    V* m = messages[0];
    V* next = messages[1];
    const uint8_t* rows[2][N];
    const uint8_t** current = rows[0];
    const uint8_t** following = rows[1];
    for (size_t i = 0; i < N; ++i) current[i] = AInput + AStride * i;
    O::LoadMessage(current, 0, m);
    for (size_t group = 0; group < AGroups; ++group) {
        if (group + 1 < AGroups)
            for (size_t i = 0; i < N; ++i) following[i] = current[i] + AStride * N;
        alignas(64) uint32_t lo[N], hi[N];
        for (size_t i = 0; i < N; ++i) {
            const uint64_t counter = ACounter + (AIncrement ? N * group + i : 0);
            lo[i] = static_cast<uint32_t>(counter);
            hi[i] = static_cast<uint32_t>(counter >> 32);
        }
        const V counterLo = O::LoadWords(lo), counterHi = O::LoadWords(hi);
        V h[8];
        for (int i = 0; i < 8; ++i) h[i] = O::Set1(AKey[i]);
        for (size_t block = 0; block < ABlocks; ++block) {
            if (block + 1 < ABlocks)
                O::LoadMessage(current, kBlockLen * (block + 1), next);
            else if (group + 1 < AGroups)
                O::LoadMessage(following, 0, next);
            const uint32_t flags =
                AFlags | (block == 0 ? AFirstFlags : 0) | (block + 1 == ABlocks ? ALastFlags : 0);
            V v[16];
            for (int i = 0; i < 8; ++i) v[i] = h[i];
            for (int i = 0; i < 4; ++i) v[8 + i] = O::Set1(IV[i]);
            v[12] = counterLo;
            v[13] = counterHi;
            v[14] = O::Set1(kBlockLen);
            v[15] = O::Set1(flags);
            Rounds<O>(v, m);
            for (int i = 0; i < 8; ++i) h[i] = O::Xor(v[i], v[i + 8]);
            V* const done = m;
            m = next;
            next = done;
        }
        O::StoreCVs(h, AOut + 32 * N * group);
        const uint8_t** const finished = current;
        current = following;
        following = finished;
    }
    Wipe(messages);
}

// ---- Row-wise, one block: a = v0..3, b = v4..7, c = v8..11, d = v12..15 in
// four 4-word registers. Besides the word operations O supplies
// TMessage / LoadMessage (the block), Gather<R, Q> (quarter Q of round R's
// message words, see kRowQuarter), Rotate<K> (lane i := lane i + K mod 4),
// LoadRow, StoreRow and SetRow (four words).

/// The message positions of the four quarters: columns x and y, then
/// diagonals x and y in the lane order of TRowCompress::Round.
inline constexpr uint8_t kRowQuarter[4][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {14, 8, 10, 12}, {15, 9, 11, 13}};
/// Block word of round R, quarter Q, lane L.
constexpr int RowWord(size_t R, size_t Q, size_t L) { return kSchedule.W[R][kRowQuarter[Q][L]]; }
/// RowWord as a constant (clang 14 takes no consteval call with template
/// arguments inside a template).
template <size_t R, size_t Q, size_t L>
inline constexpr int kRowWord = RowWord(R, Q, L);

template <typename O>
struct TRowCompress {
    using V = typename O::V;

    template <size_t R>
    BLAKE3_INLINE static void Round(V& a, V& b, V& c, V& d, const typename O::TMessage& m)
    {
        G<O>(a, b, c, d, O::template Gather<R, 0>(m), O::template Gather<R, 1>(m));
        // Diagonals: lane i takes a[i - 1], b[i], c[i + 1], d[i + 2]. b, the
        // last word computed, stays in place, so no shuffle waits for it.
        a = O::template Rotate<3>(a);
        c = O::template Rotate<1>(c);
        d = O::template Rotate<2>(d);
        G<O>(a, b, c, d, O::template Gather<R, 2>(m), O::template Gather<R, 3>(m));
        a = O::template Rotate<1>(a);
        c = O::template Rotate<3>(c);
        d = O::template Rotate<2>(d);
    }

    template <size_t... R>
    BLAKE3_INLINE static void RoundsOf(V& a, V& b, V& c, V& d, const typename O::TMessage& m, std::index_sequence<R...>)
    {
        (Round<R>(a, b, c, d, m), ...);
    }

    /// The seven rounds on the rows; V may hold several blocks' rows, one
    /// per 128-bit lane, if O's shuffles and gathers work lane by lane.
    BLAKE3_INLINE static void Rounds(V& a, V& b, V& c, V& d, const typename O::TMessage& m)
    {
        RoundsOf(a, b, c, d, m, std::make_index_sequence<7>());
    }

    // a, b: the chaining value in, the state rows out with c and d.
    BLAKE3_INLINE static void Run(V& a, V& b, V& c, V& d, const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                                  uint32_t AFlags)
    {
        const typename O::TMessage m = O::LoadMessage(ABlock);
        c = O::LoadRow(IV);
        d = O::SetRow(static_cast<uint32_t>(ACounter), static_cast<uint32_t>(ACounter >> 32), ABlockLen, AFlags);
        Rounds(a, b, c, d, m);
    }

    static void Compress(uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                         uint32_t AFlags)
    {
        V a = O::LoadRow(ACV), b = O::LoadRow(ACV + 4), c, d;
        Run(a, b, c, d, ABlock, ABlockLen, ACounter, AFlags);
        O::StoreRow(ACV, O::Xor(a, c));
        O::StoreRow(ACV + 4, O::Xor(b, d));
    }

    static void CompressXof(const uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                            uint32_t AFlags, uint8_t AOut[64])
    {
        const V h0 = O::LoadRow(ACV), h1 = O::LoadRow(ACV + 4);
        V a = h0, b = h1, c, d;
        Run(a, b, c, d, ABlock, ABlockLen, ACounter, AFlags);
        O::StoreRow(AOut, O::Xor(a, c));
        O::StoreRow(AOut + 16, O::Xor(b, d));
        O::StoreRow(AOut + 32, O::Xor(c, h0));
        O::StoreRow(AOut + 48, O::Xor(d, h1));
    }

    static void CompressBlocks(uint32_t ACV[8], const uint8_t* ABlocks, size_t ACount, uint64_t ACounter,
                               uint32_t AFlags, uint32_t AFirstFlags)
    {
        if (ACount == 0) return;
        V h0 = O::LoadRow(ACV), h1 = O::LoadRow(ACV + 4);
        uint32_t flags = AFlags | AFirstFlags;
        for (size_t i = 0; i < ACount; ++i, flags = AFlags) {
            V a = h0, b = h1, c, d;
            Run(a, b, c, d, ABlocks + kBlockLen * i, kBlockLen, ACounter, flags);
            h0 = O::Xor(a, c);
            h1 = O::Xor(b, d);
        }
        O::StoreRow(ACV, h0);
        O::StoreRow(ACV + 4, h1);
    }
};

/// AGroups groups of Width inputs side by side, one per lane: input i is
/// ABlocks blocks at AInput + AStride i with counter ACounter (+ i when
/// AIncrement); the first block gets AFirstFlags and the last ALastFlags on
/// top of AFlags. Its chaining value goes to AOut + 32 i, written after the
/// group's input is read (so parents may be hashed in place).
using TLanesFunction = void (*)(const uint8_t* AInput, size_t AStride, size_t AGroups, size_t ABlocks,
                                const uint32_t AKey[8], uint64_t ACounter, bool AIncrement, uint32_t AFlags,
                                uint32_t AFirstFlags, uint32_t ALastFlags, uint8_t* AOut);
struct TLanes {
    size_t Width;
    TLanesFunction Hash;
};

struct TKernels;

/// Many inputs AStride bytes apart through the lane functions of a path,
/// widest first; what is left for none of them goes one by one through
/// Single's block functions.
struct THashMany {
    const TLanes* Lanes;
    size_t LaneCount;
    const TKernels* Single;
    /// Optional: reduces 4, 8 or 16 chaining values at ACVs to the two of
    /// their subtree's children, written at ACVs, keeping the levels in
    /// registers.
    void (*ReduceTail)(uint8_t* ACVs, size_t ACount, const uint32_t AKey[8], uint32_t AFlags);
    void Run(const uint8_t* AInput, size_t AStride, size_t ACount, size_t ABlocks, const uint32_t AKey[8],
             uint64_t ACounter, bool AIncrement, uint32_t AFlags, uint32_t AFirstFlags, uint32_t ALastFlags,
             uint8_t* AOut) const;
    /// The chaining values of ACount whole chunks at AInput (chunk i has
    /// counter ACounter + i), written as 32-byte values at AOut.
    void Chunks(const uint8_t* AInput, size_t ACount, const uint32_t AKey[8], uint64_t ACounter, uint32_t AFlags,
                uint8_t* AOut) const;
    /// The chaining values of ACount parent nodes, node i being the 64 bytes
    /// at AInput + 64 i, written to AOut + 32 i. AOut may be AInput.
    void Parents(const uint8_t* AInput, size_t ACount, const uint32_t AKey[8], uint32_t AFlags, uint8_t* AOut) const;
    /// Reduces ACount (a power of two, at least 2) chaining values at ACVs,
    /// level by level, to the two children of their subtree's root.
    void ReduceToTwo(uint8_t* ACVs, size_t ACount, const uint32_t AKey[8], uint32_t AFlags) const;
};

// The code of one path. Chaining values are 8 words in host order inside a
// function and 32 little-endian bytes in memory between them; a block is 64
// message bytes, zero-padded past ABlockLen.
struct TKernels {
    const char* Name;
    /// ACV := the chaining value of one block. All of ABlock is read before
    /// ACV is written.
    void (*Compress)(uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter, uint32_t AFlags);
    /// The 64 output bytes of a root block for output block ACounter.
    void (*CompressXof)(const uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                        uint32_t AFlags, uint8_t AOut[64]);
    /// ACount whole blocks of one chunk in a row; the first one also gets
    /// AFirstFlags.
    void (*CompressBlocks)(uint32_t ACV[8], const uint8_t* ABlocks, size_t ACount, uint64_t ACounter,
                           uint32_t AFlags, uint32_t AFirstFlags);
    /// Whole chunks and parents, several at a time.
    THashMany Many;
};

extern const TKernels kPortable;
#if defined(__x86_64__) || defined(__i386__)
extern const TKernels kSse41;  // SSE4.1 and SSSE3
extern const TKernels kAvx2;   // AVX2; single blocks and short tails as SSE4.1
extern const TKernels kAvx512; // AVX-512 F and VL
namespace Sse41 {
// Single blocks, and four lanes for tails, of the SSE4.1 and AVX2 paths.
void Compress(uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter, uint32_t AFlags);
void CompressXof(const uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                 uint32_t AFlags, uint8_t AOut[64]);
void CompressBlocks(uint32_t ACV[8], const uint8_t* ABlocks, size_t ACount, uint64_t ACounter, uint32_t AFlags,
                    uint32_t AFirstFlags);
void Lanes4(const uint8_t* AInput, size_t AStride, size_t AGroups, size_t ABlocks, const uint32_t AKey[8],
            uint64_t ACounter, bool AIncrement, uint32_t AFlags, uint32_t AFirstFlags, uint32_t ALastFlags,
            uint8_t* AOut);
} // namespace Sse41
#endif

#undef BLAKE3_INLINE

} // namespace Blake3

class TBlake3 : public THash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    static constexpr const char* SInvalidKeyLength = "\"Key\" Length Must Not Be Greater Than %d, \"%d\"";

    /// An empty key hashes plainly, a key of exactly 32 bytes keyed; any
    /// other length raises EArgumentOutOfRangeHashLibException.
    TBlake3(uint8_t AHashSize, const TBytes& AKey);

    /// The code this process uses: "portable", "sse41", "avx2" or "avx512".
    static const char* ActivePath();

    /// "TBlake3_" and the digest size in bits.
    std::string GetName() const override;
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

protected:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

private:
    // 54 levels cover 2^64 bytes; one more for a subtree waiting to be merged.
    static constexpr size_t kStackRows = 55;
    // Whole chunks hashed in one go from the caller's buffer.
    static constexpr size_t kMaxBatch = 256;

    struct TNode {
        uint32_t CV[8];
        alignas(16) uint8_t Block[64];
        uint32_t BlockLen;
        uint64_t Counter;
        uint32_t Flags;
    };

    size_t ChunkBytes() const { return BlocksCompressed * size_t{Blake3::kBlockLen} + BufLen; }
    uint32_t ChunkStartFlag() const { return BlocksCompressed == 0 ? Blake3::CHUNK_START : 0; }
    void ChunkUpdate(const uint8_t* AData, size_t ALength);
    void CloseChunk();
    void HashSubtree(const uint8_t* AData, size_t AChunks);
    /// Merges the top of the stack until it holds one value per set bit of
    /// ATotalChunks, then nothing is waiting.
    void MergeStack(uint64_t ATotalChunks);
    void PushCV(const uint8_t ACV[32], uint64_t AChunksBefore);
    void ParentCV(const uint8_t* ALeftRight, uint32_t AOut[8]) const;
    TNode RootNode();

    const Blake3::TKernels* Kernels;
    uint32_t KeyWords[8];
    uint32_t Flags; // 0 or KEYED_HASH
    // The open chunk: its chaining value so far, the block not yet
    // compressed (the last block of a chunk always waits here).
    uint32_t ChunkCV[8];
    alignas(16) uint8_t Buf[64];
    uint32_t BufLen = 0;
    uint32_t BlocksCompressed = 0;
    uint64_t ChunkCounter = 0; // the open chunk's index: chunks before it
    alignas(16) uint8_t CVStack[kStackRows][32];
    uint32_t StackLen = 0;
};

} // namespace HashLib
