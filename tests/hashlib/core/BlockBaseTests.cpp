// Block buffering of TBlockHash and gathering of TMultipleTransformNonBlock.
#include "core/HlpHashCryptoNotBuildIn.h"
#include "core/HlpMultipleTransformNonBlock.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace HashLib;

using namespace testutil;

namespace {

// Records where each compressed block came from and what it held.
class TBlockRecorder final : public TBlockHash {
public:
    // The hash size is 4 and the block 64 bytes, as the 4-byte result and the 64-byte pad below
    // assume.
    TBlockRecorder() : TBlockHash(4, 64, -1) {}
    struct TBlock {
        // True when the block was compressed from the internal buffer. False means it came
        // straight from the caller's array.
        bool FromBuffer;
        TBytes Bytes;
    };
    std::vector<TBlock> Blocks;
    const THashBuffer& GetBuffer() const { return Buffer; }
    uint64_t Count() const { return ProcessedBytesCount; }

protected:
    void Finish() override
    {
        const uint8_t pad[64] = {0x80};
        // Feeds 0x80 and zeros exactly up to the 64-byte boundary, so finalising always adds one
        // last block. From Pos 5, that is 59 bytes.
        TransformPtr(pad, static_cast<size_t>(64 - Buffer.Pos));
    }
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override
    {
        // The bytes are copied at once, since the buffer they may point into is reused for later
        // blocks.
        Blocks.push_back({AData == Buffer.Data.data(), TBytes(AData + AIndex, AData + AIndex + ADataLength)});
    }
    // Each result byte is the number of blocks seen, so the digest shows how many compressions
    // happened.
    void GetResult(uint8_t* AOutput) override { std::fill(AOutput, AOutput + 4, static_cast<uint8_t>(Blocks.size())); }
};

class TGatherer final : public TMultipleTransformNonBlock {
public:
    TGatherer() : TMultipleTransformNonBlock(4, 1) {}
    std::vector<TBytes> Seen;
    int64_t Gathered() const { return static_cast<int64_t>(InputBuffer.Size()); }

protected:
    IHashResultPtr ComputeAggregatedBytes(std::span<const TBytePiece> APieces, uint64_t ALength) override
    {
        TBytes whole;
        for (const TBytePiece& piece : APieces) whole.insert(whole.end(), piece.Data, piece.Data + piece.Length);
        EXPECT_EQ(whole.size(), ALength);
        Seen.push_back(whole);
        // The result holds the gathered length, which the test reads back with GetInt32.
        return std::make_shared<THashResult>(static_cast<int32_t>(whole.size()));
    }
};

} // namespace

TEST(BlockHash, SplitTenThenHundredEighteenThenOne)
{
    TBlockRecorder h;
    h.Initialize();
    const TBytes msg = Mod251(129);
    // 10 bytes wait in the buffer. Of the next 118, 54 fill it (block 0), the next 64 form a whole
    // block taken directly (block 1), and none are left. The final byte leaves Pos at 1.
    h.TransformBytes(msg, 0, 10);
    h.TransformBytes(msg, 10, 118);
    h.TransformBytes(msg, 128, 1);
    ASSERT_EQ(h.Blocks.size(), 2u);
    EXPECT_TRUE(h.Blocks[0].FromBuffer);
    EXPECT_EQ(h.Blocks[0].Bytes, TBytes(msg.begin(), msg.begin() + 64));
    EXPECT_FALSE(h.Blocks[1].FromBuffer); // straight from the caller's array
    EXPECT_EQ(h.Blocks[1].Bytes, TBytes(msg.begin() + 64, msg.begin() + 128));
    EXPECT_EQ(h.GetBuffer().Pos, 1);
    EXPECT_EQ(h.Count(), 129u);
}

TEST(BlockHash, WholeBlockAndEmptyCalls)
{
    TBlockRecorder h;
    h.Initialize();
    const TBytes msg = Mod251(64);
    // Zero-length calls, including an empty array, add nothing to the count.
    h.TransformBytes(msg, 0, 0);
    h.TransformBytes(TBytes{});
    EXPECT_EQ(h.Count(), 0u);
    // With an empty buffer, a whole 64-byte block is compressed in place without being copied.
    h.TransformBytes(msg);
    ASSERT_EQ(h.Blocks.size(), 1u);
    EXPECT_FALSE(h.Blocks[0].FromBuffer);
    EXPECT_EQ(h.GetBuffer().Pos, 0);
    h.TransformBytes(msg, 3, 0);
    EXPECT_EQ(h.Count(), 64u);
    EXPECT_EQ(h.GetBuffer().Pos, 0);
}

TEST(BlockHash, FinalReinitialises)
{
    TBlockRecorder h;
    h.Initialize();
    h.TransformBytes(Mod251(5));
    // Finalising reinitialises: the count and Pos go to 0 and the buffer is zeroed.
    h.TransformFinal();
    EXPECT_EQ(h.Count(), 0u);
    EXPECT_EQ(h.GetBuffer().Pos, 0);
    EXPECT_EQ(h.GetBuffer().Data, TBytes(64, 0));
}

TEST(MultipleTransformNonBlock, GathersAndHandsOver)
{
    TGatherer g;
    g.Initialize();
    // Finalising with nothing gathered hands an empty message to ComputeAggregatedBytes.
    g.TransformFinal();
    ASSERT_EQ(g.Seen.size(), 1u);
    EXPECT_TRUE(g.Seen[0].empty());

    const TBytes msg = Mod251(300);
    g.TransformBytes(msg, 0, 100);
    g.TransformBytes(msg, 100, 200);
    // The 100 and 200 byte pieces arrive joined in order as the whole 300-byte message.
    EXPECT_EQ(g.TransformFinal()->GetInt32(), 300);
    EXPECT_EQ(g.Seen[1], msg);
    EXPECT_EQ(g.Gathered(), 0);

    g.TransformBytes(msg, 0, 10);
    // ComputeBytes starts afresh, so the 10 bytes gathered before it are dropped: the result is
    // 300, not 310, and nothing stays gathered.
    EXPECT_EQ(g.ComputeBytes(msg)->GetInt32(), 300);
    EXPECT_EQ(g.Gathered(), 0);
}
