/*
 * Hashes a BLAKE3 message as a stream, and supplies the portable kernels and the dispatch of many
 * chunks or parents over a path's lane functions. TransformPtr cuts input at chunk boundaries:
 * runs of whole chunks that start an aligned subtree go through HashSubtree and the path's Many
 * functions, and everything else goes block by block through ChunkUpdate. Each finished chunk or
 * subtree child is pushed onto CVStack, which PushCV merges only once a later value arrives.
 * TransformFinal has RootNode fold the stack into the root node, squeezes the digest from it, then
 * calls Initialize.
 */
#include "sponge/HlpBlake3.h"

#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"
#include "core/HlpHashLibException.h"
#include "core/HlpHashResult.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace HashLib {

namespace Blake3 {

namespace {

// The word operations for the shared round code on a single 32-bit word; CompressState runs Rounds
// with them.
struct TScalarOps {
    static uint32_t Add(uint32_t a, uint32_t b) { return a + b; }
    static uint32_t Xor(uint32_t a, uint32_t b) { return a ^ b; }
    static uint32_t Ror16(uint32_t x) { return Bits::RotateRight32(x, 16); }
    static uint32_t Ror12(uint32_t x) { return Bits::RotateRight32(x, 12); }
    static uint32_t Ror8(uint32_t x) { return Bits::RotateRight32(x, 8); }
    static uint32_t Ror7(uint32_t x) { return Bits::RotateRight32(x, 7); }
};

// The 16 state words after the rounds; m is left with the block's words.
inline void CompressState(const uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                          uint32_t AFlags, uint32_t m[16], uint32_t v[16])
{
    for (int i = 0; i < 16; ++i) m[i] = Bits::LoadLE32(ABlock + 4 * i);
    for (int i = 0; i < 8; ++i) v[i] = ACV[i];
    for (int i = 0; i < 4; ++i) v[8 + i] = IV[i];
    v[12] = static_cast<uint32_t>(ACounter);
    v[13] = static_cast<uint32_t>(ACounter >> 32);
    v[14] = ABlockLen;
    v[15] = AFlags;
    Rounds<TScalarOps>(v, m);
}

void PortableCompress(uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter, uint32_t AFlags)
{
    uint32_t m[16], v[16];
    CompressState(ACV, ABlock, ABlockLen, ACounter, AFlags, m, v);
    // The new chaining value is the low half of the state XORed with the high half.
    for (int i = 0; i < 8; ++i) ACV[i] = v[i] ^ v[i + 8];
    Wipe(m);
}

void PortableCompressXof(const uint32_t ACV[8], const uint8_t* ABlock, uint32_t ABlockLen, uint64_t ACounter,
                         uint32_t AFlags, uint8_t AOut[64])
{
    uint32_t m[16], v[16];
    CompressState(ACV, ABlock, ABlockLen, ACounter, AFlags, m, v);
    for (int i = 0; i < 8; ++i) {
        Bits::StoreLE32(AOut + 4 * i, v[i] ^ v[i + 8]);
        // The upper 32 output bytes XOR the high state half with the input chaining value, so one
        // call yields 64 bytes.
        Bits::StoreLE32(AOut + 32 + 4 * i, v[i + 8] ^ ACV[i]);
    }
    Wipe(m);
}

void PortableCompressBlocks(uint32_t ACV[8], const uint8_t* ABlocks, size_t ACount, uint64_t ACounter,
                            uint32_t AFlags, uint32_t AFirstFlags)
{
    // Every block is taken as a full 64 bytes and uses the same chunk counter; only block 0 gets
    // AFirstFlags.
    for (size_t i = 0; i < ACount; ++i)
        PortableCompress(ACV, ABlocks + kBlockLen * i, kBlockLen, ACounter, AFlags | (i == 0 ? AFirstFlags : 0));
}

void StoreCV(uint8_t* AOut, const uint32_t ACV[8])
{
    for (int i = 0; i < 8; ++i) Bits::StoreLE32(AOut + 4 * i, ACV[i]);
}

} // namespace

void THashMany::Run(const uint8_t* AInput, size_t AStride, size_t ACount, size_t ABlocks, const uint32_t AKey[8],
                    uint64_t ACounter, bool AIncrement, uint32_t AFlags, uint32_t AFirstFlags, uint32_t ALastFlags,
                    uint8_t* AOut) const
{
    size_t done = 0;
    for (size_t k = 0; k < LaneCount; ++k) {
        const TLanes& lanes = Lanes[k];
        // Widths are powers of two.
        const size_t groups = (ACount - done) >> std::countr_zero(lanes.Width);
        if (groups == 0) continue;
        lanes.Hash(AInput + AStride * done, AStride, groups, ABlocks, AKey, ACounter + (AIncrement ? done : 0),
                   AIncrement, AFlags, AFirstFlags, ALastFlags, AOut + 32 * done);
        done += groups * lanes.Width;
    }
    for (; done < ACount; ++done) {
        const uint8_t* input = AInput + AStride * done;
        const uint64_t counter = ACounter + (AIncrement ? done : 0);
        uint32_t cv[8];
        std::copy(AKey, AKey + 8, cv);
        // With ABlocks == 1 (parents) this compresses zero blocks, and the single block below then
        // gets both the first and the last flags.
        Single->CompressBlocks(cv, input, ABlocks - 1, counter, AFlags, AFirstFlags);
        Single->Compress(cv, input + kBlockLen * (ABlocks - 1), kBlockLen, counter,
                         AFlags | ALastFlags | (ABlocks == 1 ? AFirstFlags : 0));
        StoreCV(AOut + 32 * done, cv);
    }
}

void THashMany::Chunks(const uint8_t* AInput, size_t ACount, const uint32_t AKey[8], uint64_t ACounter,
                       uint32_t AFlags, uint8_t* AOut) const
{
    // Each chunk is 16 blocks at a stride of one chunk, with one counter per chunk; its first
    // block is marked CHUNK_START and its last CHUNK_END.
    Run(AInput, kChunkLen, ACount, kChunkLen / kBlockLen, AKey, ACounter, true, AFlags, CHUNK_START, CHUNK_END, AOut);
}

void THashMany::Parents(const uint8_t* AInput, size_t ACount, const uint32_t AKey[8], uint32_t AFlags,
                        uint8_t* AOut) const
{
    // Each node is a 64-byte block made of two child values, hashed with counter 0. Writing in
    // place is allowed because a group's outputs are stored only after its input is read.
    Run(AInput, 64, ACount, 1, AKey, 0, false, AFlags | PARENT, 0, 0, AOut);
}

void THashMany::ReduceToTwo(uint8_t* ACVs, size_t ACount, const uint32_t AKey[8], uint32_t AFlags) const
{
    constexpr size_t kTail = 16;
    // Each pass turns pairs of adjacent values into parents in place, halving the count. With 256
    // values and a ReduceTail, the passes go 256, 128, 64, 32, 16, and ReduceTail then takes 16
    // down to 2; without one, the passes go down to 2.
    for (; ACount > (ReduceTail ? kTail : 2); ACount /= 2) Parents(ACVs, ACount / 2, AKey, AFlags, ACVs);
    if (ACount > 2) ReduceTail(ACVs, ACount, AKey, AFlags);
}

namespace {

const TKernels* Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    // The widest instruction set present wins.
    if (TCpuFeatures::HasAVX512()) return &kAvx512;
    if (TCpuFeatures::HasAVX2()) return &kAvx2;
    if (TCpuFeatures::HasSSE41()) return &kSse41;
#endif
    return &kPortable;
}

// Chosen once per process, on first use.
const TKernels* Chosen()
{
    // A function-local static, so C++ initialises it once, even when several threads call this at
    // the same time.
    static const TKernels* kernels = Choose();
    return kernels;
}

} // namespace

// No lane functions, so Many.Run sends every input one by one through Single, which is kPortable
// itself. There is no ReduceTail either, so ReduceToTwo keeps halving down to 2.
const TKernels kPortable = {"portable", &PortableCompress, &PortableCompressXof, &PortableCompressBlocks,
                            {nullptr, 0, &kPortable, nullptr}};

} // namespace Blake3

using namespace Blake3;

TBlake3::TBlake3(uint8_t AHashSize, const TBytes& AKey) : THash(AHashSize, kBlockLen), Kernels(Chosen())
{
    if (AKey.empty()) {
        // Without a key, the IV serves as the key words.
        std::copy(IV, IV + 8, KeyWords);
        Flags = 0;
    } else if (AKey.size() == kKeyLen) {
        for (int i = 0; i < 8; ++i) KeyWords[i] = Bits::LoadLE32(AKey.data() + 4 * i);
        Flags = KEYED_HASH;
    } else {
        throw EArgumentOutOfRangeHashLibException(
            FormatMessageText(SInvalidKeyLength, {std::to_string(kKeyLen), std::to_string(AKey.size())}));
    }
    Initialize();
}

const char* TBlake3::ActivePath() { return Chosen()->Name; }

// For example, HashSize 32 gives the base name followed by "_256".
std::string TBlake3::GetName() const { return THash::GetName() + "_" + std::to_string(HashSize * 8); }

void TBlake3::Initialize()
{
    // Starts a new message with the same key.
    std::copy(KeyWords, KeyWords + 8, ChunkCV);
    BufLen = 0;
    BlocksCompressed = 0;
    ChunkCounter = 0;
    StackLen = 0;
}

IHashPtr TBlake3::Clone() const { return CloneOf(*this); }

void TBlake3::ChunkUpdate(const uint8_t* AData, size_t ALength)
{
    if (BufLen > 0) {
        const size_t take = std::min<size_t>(kBlockLen - BufLen, ALength);
        std::memcpy(Buf + BufLen, AData, take);
        BufLen += static_cast<uint32_t>(take);
        AData += take;
        ALength -= take;
        // A block that fills the buffer exactly stays there: it may be the last block of the
        // chunk, which needs CHUNK_END.
        if (ALength == 0) return;
        // A full block is compressed only once the next byte is there.
        Kernels->CompressBlocks(ChunkCV, Buf, 1, ChunkCounter, Flags, ChunkStartFlag());
        ++BlocksCompressed;
        BufLen = 0;
    }
    if (ALength > kBlockLen) {
        // Always leaves 1 to 64 bytes for the buffer. ALength 128 compresses 1 block and keeps 64
        // bytes; ALength 129 compresses 2 blocks and keeps 1 byte.
        const size_t blocks = (ALength - 1) / kBlockLen;
        Kernels->CompressBlocks(ChunkCV, AData, blocks, ChunkCounter, Flags, ChunkStartFlag());
        BlocksCompressed += static_cast<uint32_t>(blocks);
        AData += blocks * kBlockLen;
        ALength -= blocks * kBlockLen;
    }
    std::memcpy(Buf, AData, ALength);
    BufLen = static_cast<uint32_t>(ALength);
}

void TBlake3::ParentCV(const uint8_t* ALeftRight, uint32_t AOut[8]) const
{
    std::copy(KeyWords, KeyWords + 8, AOut);
    Kernels->Compress(AOut, ALeftRight, kBlockLen, 0, Flags | PARENT);
}

void TBlake3::MergeStack(uint64_t ATotalChunks)
{
    // One stack entry per complete subtree. For 4 chunks (100b) a stack of 3 is merged twice, down
    // to 1.
    const auto wanted = static_cast<uint32_t>(std::popcount(ATotalChunks));
    while (StackLen > wanted) {
        uint32_t cv[8];
        // Stack rows are contiguous 32-byte arrays, so the top two rows form one 64-byte block,
        // left child then right.
        ParentCV(CVStack[StackLen - 2], cv);
        StoreCV(CVStack[StackLen - 2], cv);
        --StackLen;
    }
}

void TBlake3::PushCV(const uint8_t ACV[32], uint64_t AChunksBefore)
{
    // Merging by the chunks before this value means no value is merged until a later one arrives,
    // so the final values remain available to become the root's children.
    MergeStack(AChunksBefore);
    std::memcpy(CVStack[StackLen], ACV, 32);
    ++StackLen;
}

void TBlake3::CloseChunk()
{
    uint32_t cv[8];
    std::copy(ChunkCV, ChunkCV + 8, cv);
    // Called only on a full chunk, so Buf holds its 16th block.
    Kernels->Compress(cv, Buf, BufLen, ChunkCounter, Flags | ChunkStartFlag() | CHUNK_END);
    uint8_t bytes[32];
    StoreCV(bytes, cv);
    PushCV(bytes, ChunkCounter);
    ++ChunkCounter;
    std::copy(KeyWords, KeyWords + 8, ChunkCV);
    BufLen = 0;
    BlocksCompressed = 0;
}

// AChunks (a power of two, at least 2) whole chunks that start a subtree of
// the tree: hashed in lanes and reduced to the subtree's two children, which
// wait on the stack until more input shows whether they make the root.
void TBlake3::HashSubtree(const uint8_t* AData, size_t AChunks)
{
    // One 32-byte value per chunk; TransformPtr never asks for more than kMaxBatch chunks.
    alignas(64) uint8_t cvs[kMaxBatch * 32];
    Kernels->Many.Chunks(AData, AChunks, KeyWords, ChunkCounter, Flags, cvs);
    Kernels->Many.ReduceToTwo(cvs, AChunks, KeyWords, Flags);
    PushCV(cvs, ChunkCounter);
    // The right child starts AChunks / 2 chunks after the left. For ChunkCounter 0 and 8 chunks it
    // is pushed with 4, and the pair is merged only when a value is pushed with 8.
    PushCV(cvs + 32, ChunkCounter + AChunks / 2);
    ChunkCounter += AChunks;
}

void TBlake3::TransformPtr(const uint8_t* AData, size_t ALength)
{
    while (ALength > 0) {
        // A full chunk is closed only when more input follows: the last
        // chunk of the message may be the root.
        if (ChunkBytes() == kChunkLen) CloseChunk();
        // Needs more than one chunk of input left.
        if (ChunkBytes() == 0 && ALength > kChunkLen) {
            // The largest subtree of whole chunks that fits; a subtree starts
            // at a multiple of its size.
            size_t chunks = std::bit_floor(std::min<size_t>(ALength / kChunkLen, kMaxBatch));
            // ChunkCounter & -ChunkCounter is its lowest set bit. At chunk 12 (1100b) with 100
            // chunks left, bit_floor gives 64, which is limited to 4, so the subtree covers chunks
            // 12 to 15.
            if (ChunkCounter != 0) chunks = std::min<size_t>(chunks, ChunkCounter & (~ChunkCounter + 1));
            // A lone chunk has no two children, so it goes through ChunkUpdate.
            if (chunks >= 2) {
                HashSubtree(AData, chunks);
                AData += chunks * kChunkLen;
                ALength -= chunks * kChunkLen;
                continue;
            }
        }
        const size_t take = std::min(kChunkLen - ChunkBytes(), ALength);
        ChunkUpdate(AData, take);
        AData += take;
        ALength -= take;
    }
}

TBlake3::TNode TBlake3::RootNode()
{
    TNode node;
    uint32_t top = StackLen;
    // Only reached when the input ended with HashSubtree. An empty message instead takes the other
    // branch: an empty, zero-padded block with CHUNK_START and CHUNK_END.
    if (ChunkBytes() == 0 && StackLen >= 2) {
        // The input ended with a whole subtree: its two children make the node.
        std::copy(KeyWords, KeyWords + 8, node.CV);
        std::memcpy(node.Block, CVStack[StackLen - 2], 64);
        node.BlockLen = kBlockLen;
        node.Counter = 0;
        node.Flags = Flags | PARENT;
        top = StackLen - 2;
    } else {
        // Leaves one value per complete subtree to the left of the open chunk, which becomes the
        // rightmost leaf.
        MergeStack(ChunkCounter);
        top = StackLen;
        std::copy(ChunkCV, ChunkCV + 8, node.CV);
        std::memcpy(node.Block, Buf, BufLen);
        std::memset(node.Block + BufLen, 0, kBlockLen - BufLen);
        node.BlockLen = BufLen;
        node.Counter = ChunkCounter;
        node.Flags = Flags | ChunkStartFlag() | CHUNK_END;
    }
    // Folds from the right: each pass compresses the node to a value and makes it the right half
    // of a parent block whose left half is the next stack entry.
    while (top > 0) {
        --top;
        uint32_t cv[8];
        std::copy(node.CV, node.CV + 8, cv);
        Kernels->Compress(cv, node.Block, node.BlockLen, node.Counter, node.Flags);
        std::memcpy(node.Block, CVStack[top], 32);
        StoreCV(node.Block + 32, cv);
        std::copy(KeyWords, KeyWords + 8, node.CV);
        node.BlockLen = kBlockLen;
        node.Counter = 0;
        node.Flags = Flags | PARENT;
    }
    // ROOT is set only here, so CompressXof applies it to the final node alone.
    node.Flags |= ROOT;
    return node;
}

IHashResultPtr TBlake3::TransformFinal()
{
    TNode root = RootNode();
    // Output block k is the root compressed with counter k; a digest has at
    // most 255 bytes, four blocks.
    uint8_t out[4 * 64];
    // HashSize 32 runs k = 0 only; HashSize 100 runs k = 0 and 1 and keeps the first 100 of the
    // 128 bytes.
    for (size_t k = 0; 64 * k < static_cast<size_t>(HashSize); ++k)
        Kernels->CompressXof(root.CV, root.Block, root.BlockLen, k, root.Flags, out + 64 * k);
    IHashResultPtr result = std::make_shared<THashResult>(out, static_cast<size_t>(HashSize));
    // The object is ready for a new message once the result is built.
    Initialize();
    return result;
}

} // namespace HashLib
