// RIPEMD-128, -160, -256 and -320: the test vectors published by the
// designers (Bosselaers' RIPEMD page, with the 1996 papers), and Crypto++ and
// OpenSSL as independent oracles.
#include "md/HlpRIPEMD128.h"
#include "md/HlpRIPEMD160.h"
#include "md/HlpRIPEMD256.h"
#include "md/HlpRIPEMD320.h"
#include "DigestChecks.h"

#include <cryptopp/ripemd.h>
#include <openssl/evp.h>

using namespace HashLib;
using namespace digestchecks;

namespace {

// Oracle for each variant: builds a fresh Crypto++ object of type T and computes the digest in one
// call into T::DIGESTSIZE bytes, so no state carries over between calls.
template <typename T>
TBytes Cryptopp(const uint8_t* AData, size_t ALength)
{
    TBytes out(T::DIGESTSIZE);
    T().CalculateDigest(out.data(), AData, ALength);
    return out;
}

TBytes OpenSslRipemd160(const uint8_t* AData, size_t ALength)
{
    // Fetched once and kept for every later call; if the fetch fails, md stays null and every call
    // returns an empty vector.
    static EVP_MD* md = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
    uint8_t out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets length to the bytes written, 20 for RIPEMD-160; any
    // failure yields an empty vector, which Ripemd160MatchesOpenSsl uses as its probe.
    if (md == nullptr || EVP_Digest(AData, ALength, out, &length, md, nullptr) != 1) return {};
    return TBytes(out, out + length);
}

// One RIPEMD width: Create makes a new instance, Name and HashSize are what GetName and
// GetHashSize must report (HashSize in bytes), Oracle is the Crypto++ counterpart, and Published
// holds message and lowercase-hex digest pairs.
struct TVariant {
    TCreate Create;
    const char* Name;
    int32_t HashSize;
    TOracle Oracle;
    std::vector<TKnownAnswer> Published;
};

const std::vector<TVariant>& Variants()
{
    // Built on first use and shared afterwards; the order is 128, 160, 256, 320, and later tests
    // index it directly (0 is RIPEMD-128, 1 is RIPEMD-160, 2 is RIPEMD-256, 3 is RIPEMD-320), so
    // reordering breaks them.
    static const std::vector<TVariant> variants = {
        {[] { return IHashPtr(std::make_shared<TRIPEMD128>()); }, "TRIPEMD128", 16, &Cryptopp<CryptoPP::RIPEMD128>,
         {
             {"", "cdf26213a150dc3ecb610f18f6b38b46"},
             {"a", "86be7afa339d0fc7cfc785e72f578d33"},
             {"abc", "c14a12199c66e4ba84636b0f69144c77"},
             {"message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
             {kAlphabet, "fd2aa607f71dc8f510714922b371834e"},
             {k448, "a1aa0689d0fafa2ddc22e88b49133a06"},
             {kAlnum, "d1e959eb179c911faea4624c60c5c702"},
             {kDigits80, "3f45ef194732c2dbb2c4a2c769795fa3"},
             {kMillionA, "4a7f5723f954eba1216c9d8f6320431f"},
         }},
        {[] { return IHashPtr(std::make_shared<TRIPEMD160>()); }, "TRIPEMD160", 20, &Cryptopp<CryptoPP::RIPEMD160>,
         {
             {"", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
             {"a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
             {"abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
             {"message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
             {kAlphabet, "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
             {k448, "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
             {kAlnum, "b0e20b6e3116640286ed3a87a5713079b21f5189"},
             {kDigits80, "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
             {kMillionA, "52783243c1697bdbe16d37f97f68f08325dc1528"},
         }},
        {[] { return IHashPtr(std::make_shared<TRIPEMD256>()); }, "TRIPEMD256", 32, &Cryptopp<CryptoPP::RIPEMD256>,
         {
             {"", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
             {"a", "f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925"},
             {"abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
             {"message digest", "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
             {kAlphabet, "649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133"},
             {k448, "3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f"},
             {kAlnum, "5740a408ac16b720b84424ae931cbb1fe363d1d0bf4017f1a89f7ea6de77a0b8"},
             {kDigits80, "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"},
             {kMillionA, "ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978"},
         }},
        {[] { return IHashPtr(std::make_shared<TRIPEMD320>()); }, "TRIPEMD320", 40, &Cryptopp<CryptoPP::RIPEMD320>,
         {
             {"", "22d65d5661536cdc75c1fdf5c6de7b41b9f27325ebc61e8557177d705a0ec880151c3a32a00899b8"},
             {"a", "ce78850638f92658a5a585097579926dda667a5716562cfcf6fbe77f63542f99b04705d6970dff5d"},
             {"abc", "de4c01b3054f8930a79d09ae738e92301e5a17085beffdc1b8d116713e74f82fa942d64cdbc4682d"},
             {"message digest", "3a8e28502ed45d422f68844f9dd316e7b98533fa3f2a91d29f84d425c88d6b4eff727df66a7c0197"},
             {kAlphabet, "cabdb1810b92470a2093aa6bce05952c28348cf43ff60841975166bb40ed234004b8824463e6b009"},
             {k448, "d034a7950cf722021ba4b84df769a5de2060e259df4c9bb4a4268c0e935bbc7470a969c9d072a1ac"},
             {kAlnum, "ed544940c86d67f250d232c30b7b3e5770e0c60c8cb9a4cafe3b11388af9920e1b99230b843c86a4"},
             // The 80-digit message is left to the oracles (Crypto++ and mhash agree).
             {kMillionA, "bdee37f4371e20646b8b0d862dda16292ae36f40965e8c8509e63d1dbddecc503e2b63eb9245bb66"},
         }},
    };
    return variants;
}

} // namespace

TEST(RIPEMD, PublishedVectors)
{
    // Each variant's published pairs go through ExpectKnownAnswers with the same label, which
    // names the source when a vector fails.
    for (const TVariant& v : Variants()) ExpectKnownAnswers(v.Create, v.Published, "RIPEMD designers' test vectors");
}

TEST(RIPEMD, MatchesCryptopp)
{
    // The seed goes up by one per variant, so RIPEMD-128 gets 1996, RIPEMD-160 gets 1997,
    // RIPEMD-256 gets 1998 and RIPEMD-320 gets 1999, and each width is tried on its own inputs.
    uint32_t seed = 1996;
    for (const TVariant& v : Variants()) ExpectMatchesOracle(v.Create, v.Oracle, seed++);
}

TEST(RIPEMD, Ripemd160MatchesOpenSsl)
{
    // ASSERT ends the test here when the OpenSSL build gives no RIPEMD160, so the comparison below
    // never runs against an oracle that only returns empty results.
    ASSERT_FALSE(OpenSslRipemd160(nullptr, 0).empty()) << "OpenSSL offers no RIPEMD160 here";
    // Index 1 is RIPEMD-160, the only width OpenSSL is asked about; 160 is the seed.
    ExpectMatchesOracle(Variants()[1].Create, &OpenSslRipemd160, 160);
}

TEST(RIPEMD, ShapeAndClone)
{
    for (const TVariant& v : Variants()) {
        IHashPtr h = v.Create();
        EXPECT_EQ(h->GetName(), v.Name);
        // All four widths share the 64-byte block.
        EXPECT_EQ(h->GetBlockSize(), 64);
        EXPECT_EQ(h->GetHashSize(), v.HashSize);
        EXPECT_NE(dynamic_cast<ICryptoNotBuildIn*>(h.get()), nullptr);
        // The split points 0, 63, 64 and 70 lie at the start of the 200-byte message, one byte
        // before the first block boundary, on it, and 6 bytes past it.
        for (size_t at : {0, 63, 64, 70}) ExpectCloneContinues(v.Create, 200, at);
    }
}

TEST(RIPEMD, DoubleWidthLinesAreExchanged)
{
    // Without the exchanges RIPEMD-256 would be two copies of the RIPEMD-128
    // lines' results; with them no half equals RIPEMD-128's digest.
    for (const std::string& m : {std::string(), std::string("abc")}) {
        // The empty string gives an empty message, so the padding-only case is covered along with
        // "abc".
        const TBytes msg = testutil::Bytes(m);
        const TBytes d128 = Variants()[0].Create()->ComputeBytes(msg)->GetBytes();
        const TBytes d256 = Variants()[2].Create()->ComputeBytes(msg)->GetBytes();
        const TBytes d160 = Variants()[1].Create()->ComputeBytes(msg)->GetBytes();
        const TBytes d320 = Variants()[3].Create()->ComputeBytes(msg)->GetBytes();
        // The 32-byte RIPEMD-256 digest is split into two 16-byte halves, and each half must
        // differ from the 16-byte RIPEMD-128 digest of the same message.
        EXPECT_NE(TBytes(d256.begin(), d256.begin() + 16), d128);
        EXPECT_NE(TBytes(d256.begin() + 16, d256.end()), d128);
        // Likewise, RIPEMD-320's 40 bytes form two 20-byte halves, and each is compared with
        // RIPEMD-160's digest.
        EXPECT_NE(TBytes(d320.begin(), d320.begin() + 20), d160);
        EXPECT_NE(TBytes(d320.begin() + 20, d320.end()), d160);
    }
}
