// Expand as an extension point: a subclass of TSHA0 that replaces only the
// expansion gets it in every block, while TSHA0 and TSHA1 keep their own
// block functions.
#include "core/HlpBits.h"
#include "core/HlpHashLibException.h"
#include "md/HlpSHA0.h"
#include "md/HlpSHA1.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// SHA-0 with the expansion of SHA-1 (FIPS 180-1), written out here.
class TRotatedExpansion : public TSHA0 {
public:
    void Expand(uint32_t (&AW)[80]) const override
    {
        ++Calls;
        for (int t = 16; t < 80; ++t)
            AW[t] = Bits::RotateLeft32(AW[t - 3] ^ AW[t - 8] ^ AW[t - 14] ^ AW[t - 16], 1);
    }
    mutable int Calls = 0;
};

// Its own Clone, as every class that is to be cloned supplies.
class TClonableRotatedExpansion final : public TRotatedExpansion {
public:
    IHashPtr Clone() const override { return CloneOf(*this); }
};

// Replaces Expand with the inherited one: SHA-0 through the Expand road.
class TSameExpansion final : public TSHA0 {
public:
    void Expand(uint32_t (&AW)[80]) const override { TSHA0::Expand(AW); }
};

std::string OpenSslSha1(const TBytes& AData)
{
    uint8_t md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(AData.data(), AData.size(), md, &length, EVP_sha1(), nullptr);
    return Hex(TBytes(md, md + length));
}

std::string Digest(IHash& AHash, const TBytes& AData) { return Lower(AHash.ComputeBytes(AData)->ToString()); }

} // namespace

TEST(SHA0Expand, SubclassGetsItsExpansion)
{
    // FIPS 180-1 and FIPS 180 (1993) examples.
    struct TCase {
        std::string Message, Sha1, Sha0;
    };
    const TCase cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "d2516ee1acfa5baf33dfc1c471e438449ef134c8"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "3232affa48628a26653b5aaa44541fd90d690603"},
    };
    for (const TCase& c : cases) {
        TRotatedExpansion rotated;
        TSameExpansion same;
        // Through the interface, as every caller holds an algorithm.
        IHashPtr viaInterface = std::make_shared<TRotatedExpansion>();
        EXPECT_EQ(Digest(rotated, Bytes(c.Message)), c.Sha1) << c.Message.size();
        EXPECT_EQ(Digest(*viaInterface, Bytes(c.Message)), c.Sha1) << c.Message.size();
        EXPECT_EQ(Digest(same, Bytes(c.Message)), c.Sha0) << c.Message.size();
    }
}

TEST(SHA0Expand, ExpandIsCalledOncePerBlock)
{
    for (size_t length : {0, 3, 55, 56, 64, 119, 1000, 100000}) {
        TRotatedExpansion h;
        h.ComputeBytes(Mod251(length));
        EXPECT_EQ(h.Calls, static_cast<int>((length + 9 + 63) / 64)) << length;
    }
}

TEST(SHA0Expand, RandomSplitsMatchOpenSsl)
{
    std::mt19937 random(1031);
    const TBytes all = Mod251(5000);
    TRotatedExpansion h;
    for (int round = 0; round < 300; ++round) {
        const size_t length = random() % all.size();
        const TBytes msg(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        h.Initialize();
        for (size_t at = 0; at < length;) {
            const size_t n = std::min<size_t>(length - at, random() % 200);
            h.TransformBytes(msg, static_cast<int32_t>(at), static_cast<int32_t>(n));
            at += n;
        }
        ASSERT_EQ(Lower(h.TransformFinal()->ToString()), OpenSslSha1(msg)) << "length " << length;
    }
}

TEST(SHA0Expand, CloneKeepsTheSubclassOrRefuses)
{
    const TBytes msg = Mod251(777);
    TClonableRotatedExpansion h;
    h.Initialize();
    h.TransformBytes(msg, 0, 100);
    auto copy = h.Clone();
    EXPECT_NE(dynamic_cast<TClonableRotatedExpansion*>(copy.get()), nullptr);
    copy->TransformBytes(msg, 100, 677);
    EXPECT_EQ(Lower(copy->TransformFinal()->ToString()), OpenSslSha1(msg));

    // Copied as a TSHA0 it would compute SHA-0: a class without its own
    // Clone gets the error instead.
    TRotatedExpansion plain;
    try {
        plain.Clone();
        FAIL() << "no error";
    } catch (const ENotImplementedHashLibException& e) {
        EXPECT_STREQ(e.what(), "Clone function not implemented for \"TRotatedExpansion\" hash");
    }
    EXPECT_EQ(Lower(TSHA0().Clone()->ComputeBytes(Bytes("abc"))->ToString()),
              "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880");
}
