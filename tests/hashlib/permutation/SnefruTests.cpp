// Snefru: the factory's checks, names and sizes, the S-boxes, the published
// level-8 values and librhash as an independent oracle. The digests need all
// sixteen standard S-boxes; while the library lacks some, those tests say so
// and skip.
#include "core/HlpHashLibException.h"
#include "factory/HlpHashFactory.h"
#include "permutation/HlpSnefru.h"
#include "OracleTestUtil.h"

#include <gtest/gtest.h>

#include <set>

using namespace HashLib;
using namespace testutil;
using namespace permtest;

namespace {

std::string ErrorOf(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const EArgumentHashLibException& e) {
        return e.what();
    }
    return "no error";
}

struct TVariant {
    IHashPtr (*Create)();
    unsigned Rhash;
};

const TVariant kVariants[] = {{&THashFactory::CreateSnefru_8_128, RHASH_SNEFRU128},
                              {&THashFactory::CreateSnefru_8_256, RHASH_SNEFRU256}};

} // namespace

// The level is checked before the size; no upper bound on the level.
TEST(Snefru, FactoryChecksInOrder)
{
    const std::string level = TSnefru::SInvalidSnefruLevel, size = TSnefru::SInvalidSnefruHashSize;
    EXPECT_EQ(level, "Snefru Security Level Cannot be Less than 1. Standard Level is 8");
    EXPECT_EQ(size, "Snefru HashSize Must be Either 128 bit(16 byte) or 256 bit(32 byte)");
    struct TCase {
        int32_t Level;
        uint8_t Size;
        std::string Error;
    };
    const TCase cases[] = {
        {0, 16, level}, {-1, 32, level}, {8, 24, size}, {0, 24, level}, {1, 0, size}, {8, 64, size}, {8, 255, size},
        {100, 32, "no error"}, {1, 16, "no error"}, {8, 32, "no error"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorOf([&] { THashFactory::CreateSnefru(c.Level, c.Size); }), c.Error)
            << "level " << c.Level << ", size " << int(c.Size);
}

TEST(Snefru, NamesAndSizes)
{
    struct TCase {
        IHashPtr Hash;
        const char* Name;
        int32_t HashSize, BlockSize;
    };
    const TCase cases[] = {
        {THashFactory::CreateSnefru_8_128(), "TSnefru_8_128", 16, 48},
        {THashFactory::CreateSnefru_8_256(), "TSnefru_8_256", 32, 32},
        {THashFactory::CreateSnefru(100, 32), "TSnefru_100_256", 32, 32},
        {THashFactory::CreateSnefru(3, 16), "TSnefru_3_128", 16, 48},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Hash->GetName(), c.Name);
        EXPECT_EQ(c.Hash->GetHashSize(), c.HashSize) << c.Name;
        EXPECT_EQ(c.Hash->GetBlockSize(), c.BlockSize) << c.Name;
        EXPECT_EQ(c.Hash->Clone()->GetName(), c.Name);
    }
}

// A level the sixteen boxes cannot serve is refused, never read past them;
// so is an object built directly with a level below 1 or an odd size.
TEST(Snefru, LevelsBeyondTheSBoxesAreRefused)
{
    const std::string beyond = FormatMessageText(
        TSnefru::SLevelBeyondSBoxes, {"100", std::to_string(TSnefru::MaxSecurityLevel())});
    auto h = THashFactory::CreateSnefru(100, 32);
    EXPECT_EQ(ErrorOf([&] { h->ComputeBytes(Mod251(100)); }), beyond);
    EXPECT_EQ(ErrorOf([&] { h->TransformBytes(Mod251(100)); }), beyond) << "without Initialize";
    TSnefru zero(0, 16);
    EXPECT_EQ(ErrorOf([&] { zero.ComputeBytes(Mod251(10)); }), TSnefru::SInvalidSnefruLevel);
    EXPECT_EQ(ErrorOf([] { TSnefru odd(8, 24); }), TSnefru::SInvalidSnefruHashSize);
}

// The boxes begin and end as published; every byte position of every box is
// a permutation of 0..255.
TEST(Snefru, SBoxes)
{
    const auto h = THashFactory::CreateSnefru_8_128(); // the start-up has built the boxes
    ASSERT_NE(TSnefru::SBox(0), nullptr);
    EXPECT_EQ(TSnefru::SBox(0)[0], 0x64F9001Bu);
    EXPECT_EQ(TSnefru::SBox(0)[3], 0x11D71514u);
    ASSERT_NE(TSnefru::SBox(15), nullptr);
    EXPECT_EQ(TSnefru::SBox(15)[253], 0xC94F4134u);
    EXPECT_EQ(TSnefru::SBox(15)[254], 0x2F992F20u);
    EXPECT_EQ(TSnefru::SBox(15)[255], 0x4D87253Cu);
    EXPECT_EQ(TSnefru::SBox(16), nullptr);
    for (int b = 0; b < 16; ++b)
        for (int shift = 0; shift < 32; shift += 8) {
            std::set<uint32_t> seen;
            for (int i = 0; i < 256; ++i) seen.insert((TSnefru::SBox(b)[i] >> shift) & 0xFF);
            EXPECT_EQ(seen.size(), 256u) << "box " << b << ", bits " << shift;
        }
}

// The published level-8 Snefru-128 and Snefru-256 values of the usual test
// messages (librhash, run as an oracle, gives the same).
TEST(Snefru, PublishedValues)
{
    ExpectKnownAnswers(kVariants[0].Create, {
        {"", 1, "8617f366566a011837f4fb4ba5bedea2"},
        {"a", 1, "bf5ce540ae51bc50399f96746c5a15bd"},
        {"abc", 1, "553d0648928299a0f22a275a02c83b10"},
        {"message digest", 1, "96d6f2f4112c4baf29f653f1594e2d5d"},
        {"abcdefghijklmnopqrstuvwxyz", 1, "7840148a66b91c219c36f127a0929606"},
        {"1234567890", 8, "d9204ed80bb8430c0b9c244fe485814a"},
    });
    ExpectKnownAnswers(kVariants[1].Create, {
        {"", 1, "8617f366566a011837f4fb4ba5bedea2b892f3ed8b894023d16ae344b2be5881"},
        {"abc", 1, "7d033205647a2af3dc8339f6cb25643c33ebc622d32979c4b612b02c4903031b"},
        {"message digest", 1, "c5d4ce38daa043bdd59ed15db577500c071b917c1a46cd7b4d30b44a44c86df8"},
    });
}

// The length always sits in a block of its own: the empty message is one
// zero block, one byte is two blocks, a whole block is followed by the
// length block. Around the boundaries, whole and byte by byte.
TEST(Snefru, PaddingBoundariesAgainstRhash)
{
    for (const TVariant& v : kVariants) ExpectOracleAgreesOnLengths(v.Create(), RhashOracle(v.Rhash), 0, 150);
}

TEST(Snefru, RandomLengthsAndSplitsAgainstRhash)
{
    uint32_t seed = 0x5e1f;
    for (const TVariant& v : kVariants) ExpectOracleAgrees(v.Create(), RhashOracle(v.Rhash), seed++, 1000, 2000);
}

// Only when every input of the Snefru function is zero, as for the empty
// message, is the 128-bit digest the first half of the 256-bit one.
TEST(Snefru, EmptyMessageIsTheOnlyShared)
{
    const std::string d128 = kVariants[0].Create()->ComputeBytes({})->ToString();
    const std::string d256 = kVariants[1].Create()->ComputeBytes({})->ToString();
    EXPECT_EQ(d256.substr(0, 32), d128);
    const TBytes msg = Bytes("abc");
    EXPECT_NE(kVariants[1].Create()->ComputeBytes(msg)->ToString().substr(0, 32),
              kVariants[0].Create()->ComputeBytes(msg)->ToString());
}

TEST(Snefru, CloneMidMessage)
{
    const TBytes msg = Mod251(150);
    for (const TVariant& v : kVariants) {
        auto h = v.Create();
        h->Initialize();
        h->TransformBytes(msg, 0, 50);
        auto copy = h->Clone();
        h->TransformBytes(msg, 50, 100);
        copy->TransformBytes(msg, 50, 100);
        EXPECT_EQ(copy->TransformFinal()->ToString(), h->TransformFinal()->ToString());
        EXPECT_EQ(copy->ComputeBytes(msg)->ToString(), v.Create()->ComputeBytes(msg)->ToString());
    }
}
