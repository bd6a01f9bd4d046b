// GOST R 34.11-2012 (Streebog): RFC 6986's examples in our digest order, the
// tables, the padding and the counters, and Botan and librhash as
// independent oracles.
#include "factory/HlpHashFactory.h"
#include "permutation/HlpGOST3411_2012.h"
#include "OracleTestUtil.h"

#include <gtest/gtest.h>

using namespace HashLib;
using namespace testutil;
using namespace permtest;

namespace {

struct TVariant {
    const char* Name;
    IHashPtr (*Create)();
    const char* Botan;
    unsigned Rhash;
    int32_t HashSize;
};

const TVariant kVariants[] = {
    {"TGOST3411_2012_256", &THashFactory::CreateGOST3411_2012_256, "Streebog-256", RHASH_GOST12_256, 32},
    {"TGOST3411_2012_512", &THashFactory::CreateGOST3411_2012_512, "Streebog-512", RHASH_GOST12_512, 64},
};

std::string Digest(const TVariant& AVariant, const TBytes& AData)
{
    return Lower(AVariant.Create()->ComputeBytes(AData)->ToString());
}

TBytes FromHex(const std::string& AHex)
{
    TBytes out;
    for (size_t i = 0; i + 1 < AHex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(AHex.substr(i, 2), nullptr, 16)));
    return out;
}

// RFC 6986, section 10: M1 (63 digits) and M2 (72 bytes), with the digests
// as the RFC prints them (most significant byte first). The RFC prints M2
// as a number too, so its message bytes are the printed ones reversed.
const std::string kM1 = "012345678901234567890123456789012345678901234567890123456789012";
const char* kM2Printed = "fbe2e5f0eee3c820fbeafaebef20fffbf0e1e0f0f520e0ed20e8ece0ebe5f0f2f120fff0eeec20f120faf2fee5e2202ce8"
                         "f6f3ede220e8e6eee1e8f0f2d1202ce8f0f2e5e220e5d1";

} // namespace

TEST(GOST3411_2012, Rfc6986ExamplesReversed)
{
    struct TCase {
        int Variant;
        TBytes Message;
        const char* Printed;
    };
    const TBytes m2 = Reversed(FromHex(kM2Printed));
    ASSERT_EQ(m2.size(), 72u);
    const TCase cases[] = {
        {1, Bytes(kM1), "486f64c1917879417fef082b3381a4e211c324f074654c38823a7b76f830ad00fa1fbae42b1285c0352f227524bc9ab16254288dd6863dccd5b9f54a1ad0541b"},
        {0, Bytes(kM1), "00557be5e584fd52a449b16b0251d05d27f94ab76cbaa6da890b59d8ef1e159d"},
        {1, m2, "28fbc9bada033b1460642bdcddb90c3fb3e56c497ccd0f62b8a2ad4935e85f037613966de4ee00531ae60f3b5a47f8dae06915d5f2f194996fcabf2622e6881e"},
        {0, m2, "508f7e553c06501d749a66fc28c6cac0b005746d97537fa85d9e40904efed29d"},
    };
    for (const TCase& c : cases) {
        const TVariant& v = kVariants[c.Variant];
        EXPECT_EQ(Digest(v, c.Message), Hex(Reversed(FromHex(c.Printed)))) << v.Name << ", " << c.Message.size() << " bytes";
    }
    // The order in the description of the digest: h least significant byte
    // first, and the 256-bit digest the top half of its own h.
    EXPECT_EQ(Digest(kVariants[1], Bytes(kM1)).substr(0, 8), "1b54d01a");
    EXPECT_EQ(Digest(kVariants[0], Bytes(kM1)).substr(0, 8), "9d151eef");
}

TEST(GOST3411_2012, Tables)
{
    TGOST3411_2012_512 streebog; // the start-up has built the tables
    // l(pi(0)) and l(pi(255) << 56), each the byte swap of the word a table
    // of big-endian rows would hold.
    EXPECT_EQ(TGOST3411_2012::LPSTable(0)[0], 0xD01F715B5C7EF8E6u);
    EXPECT_EQ(TGOST3411_2012::LPSTable(7)[255], 0xD6A30F258C153427u);
    // C1 begins b1 08 5b da, C12 ends 4a f1 1b d7 20, as RFC 6986 prints them.
    EXPECT_EQ(TGOST3411_2012::RoundConstant(0)[7] >> 32, 0xB1085BDAu);
    EXPECT_EQ(TGOST3411_2012::RoundConstant(11)[0] & 0xFFFFFFFFFFu, 0x4AF11BD720u);
}

TEST(GOST3411_2012, NamesAndSizes)
{
    for (const TVariant& v : kVariants) {
        auto h = v.Create();
        EXPECT_EQ(h->GetName(), v.Name);
        EXPECT_EQ(h->GetHashSize(), v.HashSize);
        EXPECT_EQ(h->GetBlockSize(), 64);
    }
    // Different initial values: neither digest is part of the other.
    const std::string d256 = Digest(kVariants[0], Bytes(kM1)), d512 = Digest(kVariants[1], Bytes(kM1));
    EXPECT_EQ(d512.find(d256), std::string::npos);
}

// 63 bytes pad within the block, 64 get a block 0...01 of their own; around
// the boundaries, whole and byte by byte.
TEST(GOST3411_2012, PaddingBoundariesAgainstBotan)
{
    for (const TVariant& v : kVariants) ExpectOracleAgreesOnLengths(v.Create(), BotanOracle(v.Botan), 0, 200);
}

TEST(GOST3411_2012, RandomLengthsAndSplitsAgainstBotanAndRhash)
{
    uint32_t seed = 0x2012;
    for (const TVariant& v : kVariants) {
        ExpectOracleAgrees(v.Create(), BotanOracle(v.Botan), seed++, 1000, 3000);
        ExpectOracleAgrees(v.Create(), RhashOracle(v.Rhash), seed++, 500, 3000);
    }
}

// Past 2^16 bytes the bit counter and the block sum carry far; the 1-, 64-
// and 63-byte tails end the long runs in each padding case.
TEST(GOST3411_2012, LongMessagesAgainstBotan)
{
    for (const TVariant& v : kVariants) {
        const TOracle botan = BotanOracle(v.Botan);
        for (size_t length : {size_t{65535}, size_t{65536}, size_t{65537}, size_t{65536 + 63}, size_t{1} << 20,
                              (size_t{1} << 20) + 64 + 63}) {
            TBytes msg = Mod251(length);
            for (size_t i = 0; i < length; i += 7) msg[i] = 0xFF; // sums with many carries
            EXPECT_EQ(Digest(v, msg), Hex(botan(msg))) << v.Name << ", " << length << " bytes";
        }
    }
}

TEST(GOST3411_2012, CloneMidMessageKeepsTheVariant)
{
    const TBytes msg = Mod251(1 + 64 + 63);
    for (const TVariant& v : kVariants) {
        auto h = v.Create();
        h->Initialize();
        h->TransformBytes(msg, 0, 1);
        auto copy = h->Clone();
        EXPECT_EQ(copy->GetName(), v.Name);
        for (auto* x : {&h, &copy}) {
            (*x)->TransformBytes(msg, 1, 64);
            (*x)->TransformBytes(msg, 65, 63);
        }
        EXPECT_EQ(copy->TransformFinal()->ToString(), h->TransformFinal()->ToString());
        EXPECT_EQ(Lower(copy->ComputeBytes(msg)->ToString()), Digest(v, msg));
    }
}
