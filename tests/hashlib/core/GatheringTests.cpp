// TMultipleTransformNonBlock's gathering: the message is handed over in the
// chunks it was stored in, never copied whole, and a message memory cannot
// hold fails with an error instead of a digest of part of it.
#include "checksum/HlpMurmur2_64.h"
#include "core/HlpMultipleTransformNonBlock.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// Its digest is the FNV-1a of the pieces, so a lost or repeated byte shows;
// it remembers how many pieces it was given. A limit, when set, stands in
// for the memory the system has.
class TPieceCounter final : public TMultipleTransformNonBlock {
public:
    TPieceCounter() : TMultipleTransformNonBlock(8, 1) {}
    size_t LastPieces = 0;
    uint64_t Limit = 0;
    const TGatheredBytes& Gathered() const { return InputBuffer; }
    IHashPtr Clone() const override { return CloneOf(*this); }

    static uint64_t Fnv(const TBytes& AData)
    {
        uint64_t h = 0xCBF29CE484222325;
        for (uint8_t b : AData) h = (h ^ b) * 0x100000001B3;
        return h;
    }

protected:
    IHashResultPtr ComputeAggregatedBytes(std::span<const TBytePiece> APieces, uint64_t ALength) override
    {
        TBytes whole;
        for (const TBytePiece& piece : APieces) whole.insert(whole.end(), piece.Data, piece.Data + piece.Length);
        EXPECT_EQ(whole.size(), ALength);
        LastPieces = APieces.size();
        return std::make_shared<THashResult>(Fnv(whole));
    }
    bool CanGather(uint64_t ACapacity) const override { return Limit == 0 ? TMultipleTransformNonBlock::CanGather(ACapacity) : ACapacity <= Limit; }
};

TBytes Random(size_t ALength, uint64_t ASeed)
{
    std::mt19937_64 rng(ASeed);
    TBytes b(ALength);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

} // namespace

TEST(Gathering, LongMessagesArriveInPiecesWithNothingLost)
{
    std::mt19937_64 rng(5);
    TPieceCounter g;
    for (size_t length : {size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{300000}, size_t{3000000}}) {
        const TBytes msg = Random(length, length);
        g.Initialize();
        for (size_t at = 0; at < length;) {
            const size_t n = std::min<size_t>(rng() % 20000, length - at);
            g.TransformBytes(msg, static_cast<int32_t>(at), static_cast<int32_t>(n));
            at += n;
        }
        EXPECT_EQ(g.Gathered().Size(), length);
        // Chunks grow with the message: never much more than it is allocated.
        EXPECT_LE(g.Gathered().Capacity(), 2 * length + 4096);
        EXPECT_EQ(g.TransformFinal()->GetUInt64(), TPieceCounter::Fnv(msg)) << length;
        if (length > 8192) {
            EXPECT_GT(g.LastPieces, 1u) << "one contiguous copy for " << length;
        }
        EXPECT_EQ(g.Gathered().Size(), 0u);
    }
    // ComputeBytes hashes the caller's array as one piece and gathers nothing.
    const TBytes msg = Random(10000, 6);
    EXPECT_EQ(g.ComputeBytes(msg)->GetUInt64(), TPieceCounter::Fnv(msg));
    EXPECT_EQ(g.LastPieces, 1u);
    EXPECT_EQ(g.Gathered().Size(), 0u);
}

TEST(Gathering, CloneCopiesWhatWasGathered)
{
    const TBytes msg = Random(50000, 7);
    TPieceCounter g;
    g.Initialize();
    g.TransformBytes(msg, 0, 20000);
    auto copy = g.Clone();
    g.TransformBytes(Random(100, 8)); // the source goes on with other bytes
    copy->TransformBytes(msg, 20000, 30000);
    EXPECT_EQ(copy->TransformFinal()->GetUInt64(), TPieceCounter::Fnv(msg));
}

TEST(Gathering, TooLargeForMemoryIsAnErrorNotADigest)
{
    TPieceCounter g;
    g.Limit = 256 << 10;
    const TBytes msg = Random(1 << 20, 9);
    const TBytes small = Random(1000, 10);
    TTempDir dir;
    const std::string file = dir.File("big.bin", msg);

    g.Initialize();
    try {
        for (int32_t at = 0; at < (1 << 20); at += 65536) g.TransformBytes(msg, at, 65536);
        ADD_FAILURE() << "1 MiB gathered within 256 KiB";
    } catch (const EArgumentOutOfRangeHashLibException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The message does not fit in memory: ", 0), 0u) << e.what();
    }
    // What was gathered is freed; the message stays failed to its end.
    EXPECT_EQ(g.Gathered().Capacity(), 0u);
    g.TransformBytes(small);
    EXPECT_THROW(g.TransformFinal(), EArgumentOutOfRangeHashLibException);
    // TransformFinal initialised: the next message is hashed as usual.
    g.TransformBytes(small);
    EXPECT_EQ(g.TransformFinal()->GetUInt64(), TPieceCounter::Fnv(small));

    EXPECT_THROW(g.ComputeFile(file), EArgumentOutOfRangeHashLibException);
    EXPECT_EQ(g.ComputeBytes(msg)->GetUInt64(), TPieceCounter::Fnv(msg)); // no gathering needed
    EXPECT_EQ(g.ComputeBytes(small)->GetUInt64(), TPieceCounter::Fnv(small));
}

TEST(Gathering, MessagesPastTheFirstMemoryCheckStillHash)
{
    // Beyond 64 MiB the system's available memory is asked before each chunk.
    const TBytes msg = Random(72 << 20, 11);
    TMurmur2_64 h;
    const std::string expected = h.ComputeBytes(msg)->ToString();
    EXPECT_EQ(h.ComputeUntyped(msg.data(), static_cast<int64_t>(msg.size()))->ToString(), expected);
}
