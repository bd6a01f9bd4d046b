// MD2: the test suite of RFC 1319, and Crypto++'s MD2 as an independent
// oracle.
#include "md/HlpMD2.h"
#include "DigestChecks.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md2.h>

using namespace HashLib;
using namespace digestchecks;

namespace {

IHashPtr CreateMD2() { return std::make_shared<TMD2>(); }

TBytes CryptoppMD2(const uint8_t* AData, size_t ALength)
{
    TBytes out(CryptoPP::Weak::MD2::DIGESTSIZE);
    CryptoPP::Weak::MD2().CalculateDigest(out.data(), AData, ALength);
    return out;
}

} // namespace

TEST(MD2, Rfc1319TestSuite)
{
    ExpectKnownAnswers(&CreateMD2,
                       {
                           {"", "8350e5a3e24c153df2275c9f80692773"},
                           {"a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
                           {"abc", "da853b0d3f88d99b30283a69e6ded6bb"},
                           {"message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
                           {kAlphabet, "4e8ddff3650292ab5a4108c3aa47940b"},
                           {kAlnum, "da33def2a42df13975352846c30338cd"},
                           {kDigits80, "d5976f79d83d3a0dc9806c3c66f3efd8"},
                       },
                       "RFC 1319 A.5");
}

TEST(MD2, MatchesCryptopp)
{
    // Every length up to 300 covers 15 bytes (one padding byte of 1) and 16
    // (a whole block of sixteen 16s) at each block.
    ExpectMatchesOracle(&CreateMD2, &CryptoppMD2, 1319);
}

TEST(MD2, ShapeAndClone)
{
    TMD2 md2;
    EXPECT_EQ(md2.GetName(), "TMD2");
    EXPECT_EQ(md2.GetBlockSize(), 16);
    EXPECT_EQ(md2.GetHashSize(), 16);
    EXPECT_NE(dynamic_cast<ICryptoNotBuildIn*>(&md2), nullptr);
    // Mid-block and on a block boundary, where the checksum has just moved.
    for (size_t at : {5, 16, 37}) ExpectCloneContinues(&CreateMD2, 100, at);
}
