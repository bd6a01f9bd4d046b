// GOST R 34.11-94 with the test-parameter S-boxes: the standard's examples,
// the tables, the checksum and padding, and librhash as an independent oracle.
#include "factory/HlpHashFactory.h"
#include "permutation/HlpGost.h"
#include "OracleTestUtil.h"

#include <gtest/gtest.h>

using namespace HashLib;
using namespace testutil;
using namespace permtest;

namespace {

std::string Digest(const TBytes& AData) { return Lower(THashFactory::CreateGost()->ComputeBytes(AData)->ToString()); }

TOracle Rhash() { return RhashOracle(RHASH_GOST94); }

} // namespace

// The digest is H least significant byte first. The 32- and 50-byte
// messages are the standard's worked examples (GOST R 34.11-94 appendix A,
// reproduced in RFC 5831); the others are the test-parameter values listed
// in the Wikipedia article "GOST (hash function)".
TEST(Gost, PublishedExamples)
{
    ExpectKnownAnswers(&THashFactory::CreateGost, {
        {"This is message, length=32 bytes", 1, "b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa"},
        {"Suppose the original message has length = 50 bytes", 1, "471aba57a60a770d3a76130635c1fbea4ef14de51f78b4ae57dd893b62f55208"},
        {"", 1, "ce85b99cc46752fffee35cab9a7b0278abb4c2d2055cff685af4912c49490f8d"},
        {"a", 1, "d42c539e367c66e9c88a801f6649349c21871b4344c6a573f849fdce62f314dd"},
        {"abc", 1, "f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d"},
        {"message digest", 1, "ad4434ecb18f2c99b60cbe59ec3d2469582b65273f48de72db2fde16a4889a4d"},
        {"U", 128, "53a3a3ed25180cef0c1d85a074273e551c25660a87062a52d926a9e8fe5733a4"},
        {"a", 1000000, "5c00ccc2734cdd3332d3d4749576e3c1a7dbaf0e7ea74e9fa602413c90a129fa"},
    });
}

// Table n holds the substituted byte n in its place, rotated left by 11.
TEST(Gost, SubstitutionTables)
{
    TGost gost; // the start-up has built the tables
    // Byte 0x21 of position 0: K1[1] = 10 and K2[2] = 4 form 0x4A, at bit 11.
    EXPECT_EQ(TGost::SubstTable(0)[0x21], 0x4Au << 11);
    // Position 2 wraps: K5[0] = 6 and K6[0] = 4 form 0x46 << 16, rotated by 11.
    EXPECT_EQ(TGost::SubstTable(2)[0x00], std::rotl(0x46u << 16, 11));
    // Position 3: K7[15] = 12 and K8[15] = 12 form 0xCC << 24, rotated by 11.
    EXPECT_EQ(TGost::SubstTable(3)[0xFF], std::rotl(0xCCu << 24, 11));
    for (int t = 0; t < 4; ++t)
        for (int x = 0; x < 256; ++x) {
            // Each table moves only the eight bits of its own byte.
            const uint32_t placed = std::rotr(TGost::SubstTable(t)[x], 11);
            ASSERT_EQ(placed & ~(0xFFu << (8 * t)), 0u) << "table " << t << ", " << x;
        }
}

// Blocks are 32 bytes: the padding block is the tail with zeros and goes into
// the checksum, the length block holds the message's bits (264 for 33
// bytes, not 512). Around the boundaries, whole and byte by byte.
TEST(Gost, PaddingBoundariesAgainstRhash) { ExpectOracleAgreesOnLengths(THashFactory::CreateGost(), Rhash(), 0, 130); }

TEST(Gost, RandomLengthsAndSplitsAgainstRhash)
{
    ExpectOracleAgrees(THashFactory::CreateGost(), Rhash(), 0x6057, 2000, 2000);
}

// A block whose word 0 is 1 after blocks whose sum has all-ones low words:
// the carry runs through every word; the carry out of the top word is lost.
TEST(Gost, ChecksumCarriesAcrossEveryWord)
{
    const TOracle rhash = Rhash();
    for (const TBytes& first : {TBytes(32, 0xFF), TBytes(31, 0xFF)}) {
        TBytes msg = first;
        msg.resize(32, 0x7F);
        TBytes one(32, 0);
        one[0] = 1;
        for (int repeat = 0; repeat < 3; ++repeat) msg.insert(msg.end(), one.begin(), one.end());
        msg.insert(msg.end(), first.begin(), first.end());
        EXPECT_EQ(Digest(msg), Hex(rhash(msg))) << msg.size() << " bytes";
    }
}

TEST(Gost, CloneMidMessage)
{
    const TBytes msg = Mod251(100);
    auto h = THashFactory::CreateGost();
    h->Initialize();
    h->TransformBytes(msg, 0, 45);
    auto copy = h->Clone();
    EXPECT_EQ(copy->GetName(), "TGost");
    h->TransformBytes(msg, 45, 55);
    copy->TransformBytes(msg, 45, 55);
    EXPECT_EQ(copy->TransformFinal()->ToString(), h->TransformFinal()->ToString());
    EXPECT_EQ(Lower(h->ComputeBytes(msg)->ToString()), Digest(msg));
}
