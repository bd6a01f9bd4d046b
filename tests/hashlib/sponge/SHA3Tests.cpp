// SHA-3 and Keccak: published examples, the sizes and names of the nine
// classes, and OpenSSL (SHA-3) and Crypto++ (Keccak) as independent oracles
// around every rate and on random lengths and splits.
#include "factory/HlpHashFactory.h"
#include "sponge/HlpSHA3.h"
#include "TestUtil.h"

#include <cryptopp/keccak.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <random>

using namespace HashLib;
using namespace testutil;

namespace {

// Hashes with Crypto++'s Keccak_Final, whose digest size is ASize bytes, so that the Keccak rows
// have an oracle apart from this library; the library's own Keccak names carry the same sizes (28,
// 32, 36, 48, 64).
template <unsigned ASize>
TBytes CryptoppKeccak(const TBytes& AData)
{
    CryptoPP::Keccak_Final<ASize> hash;
    // The output buffer is sized before the call because CalculateDigest writes exactly ASize
    // bytes into it.
    TBytes out(ASize);
    hash.CalculateDigest(out.data(), AData.data(), AData.size());
    return out;
}

// Takes OpenSSL's getter, such as EVP_sha3_256, and calls it on every hash instead of holding the
// EVP_MD it returns.
std::function<TBytes(const TBytes&)> OpenSsl(const EVP_MD* (*AMd)())
{
    return [AMd](const TBytes& AData) {
        // EVP_MAX_MD_SIZE fits any digest; length then says how many bytes were written, 28 to 64
        // for the SHA-3 rows.
        uint8_t md[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // A failed digest throws, so a test fails loudly rather than comparing against garbage.
        if (EVP_Digest(AData.data(), AData.size(), md, &length, AMd(), nullptr) != 1)
            throw std::runtime_error("EVP_Digest failed");
        return TBytes(md, md + length);
    };
}

// One row per hash class: how to make it, the sizes it must report and an independent function to
// check its digests against.
struct TAlgorithm {
    const char* Name;
    IHashPtr (*Create)();
    int32_t HashSize;
    // The sponge rate in bytes; it equals 200 - 2 * HashSize, for example 200 - 2 * 32 = 136 for
    // the 256-bit variants.
    int32_t Rate;
    std::function<TBytes(const TBytes&)> Oracle;
};

const TAlgorithm kAlgorithms[] = {
    {"TSHA3_224", &THashFactory::CreateSHA3_224, 28, 144, OpenSsl(&EVP_sha3_224)},
    {"TSHA3_256", &THashFactory::CreateSHA3_256, 32, 136, OpenSsl(&EVP_sha3_256)},
    {"TSHA3_384", &THashFactory::CreateSHA3_384, 48, 104, OpenSsl(&EVP_sha3_384)},
    {"TSHA3_512", &THashFactory::CreateSHA3_512, 64, 72, OpenSsl(&EVP_sha3_512)},
    {"TKeccak_224", &THashFactory::CreateKeccak_224, 28, 144, &CryptoppKeccak<28>},
    {"TKeccak_256", &THashFactory::CreateKeccak_256, 32, 136, &CryptoppKeccak<32>},
    {"TKeccak_288", &THashFactory::CreateKeccak_288, 36, 128, &CryptoppKeccak<36>},
    {"TKeccak_384", &THashFactory::CreateKeccak_384, 48, 104, &CryptoppKeccak<48>},
    {"TKeccak_512", &THashFactory::CreateKeccak_512, 64, 72, &CryptoppKeccak<64>},
};

// Looks a row up by class name; a name absent from kAlgorithms throws logic_error.
const TAlgorithm& Algorithm(const std::string& AName)
{
    for (const TAlgorithm& a : kAlgorithms)
        if (AName == a.Name) return a;
    throw std::logic_error("no algorithm " + AName);
}

struct TVector {
    const char* Algorithm;
    TBytes Message;
    const char* Digest;
    const char* Source;
};

// 200 bytes make the 1600-bit message that the vector sources name.
const TBytes kA3x200(200, 0xA3);

// FIPS 202 example values (csrc.nist.gov, "Examples with intermediate
// values": SHA3-*_Msg0 and SHA3-*_1600, the 1600-bit message of bytes 0xA3);
// "abc" from the published SHA-3 test vectors (di-mgt.com.au); Keccak from
// the Keccak team's ShortMsgKAT_* files (Len = 0).
const TVector kVectors[] = {
    {"TSHA3_224", {}, "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7", "FIPS 202 SHA3-224_Msg0"},
    {"TSHA3_256", {}, "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a", "FIPS 202 SHA3-256_Msg0"},
    {"TSHA3_384", {}, "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5f004", "FIPS 202 SHA3-384_Msg0"},
    {"TSHA3_512", {}, "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e301758586281dcd26", "FIPS 202 SHA3-512_Msg0"},
    {"TSHA3_224", kA3x200, "9376816aba503f72f96ce7eb65ac095deee3be4bf9bbc2a1cb7e11e0", "FIPS 202 SHA3-224_1600"},
    {"TSHA3_256", kA3x200, "79f38adec5c20307a98ef76e8324afbfd46cfd81b22e3973c65fa1bd9de31787", "FIPS 202 SHA3-256_1600"},
    {"TSHA3_384", kA3x200, "1881de2ca7e41ef95dc4732b8f5f002b189cc1e42b74168ed1732649ce1dbcdd76197a31fd55ee989f2d7050dd473e8f", "FIPS 202 SHA3-384_1600"},
    {"TSHA3_512", kA3x200, "e76dfad22084a8b1467fcf2ffa58361bec7628edf5f3fdc0e4805dc48caeeca81b7c13c30adf52a3659584739a2df46be589c51ca1a4a8416df6545a1ce8ba00", "FIPS 202 SHA3-512_1600"},
    {"TSHA3_224", Bytes("abc"), "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf", "SHA-3 'abc' vector"},
    {"TSHA3_256", Bytes("abc"), "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532", "SHA-3 'abc' vector"},
    {"TSHA3_384", Bytes("abc"), "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25", "SHA-3 'abc' vector"},
    {"TSHA3_512", Bytes("abc"), "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0", "SHA-3 'abc' vector"},
    {"TKeccak_224", {}, "f71837502ba8e10837bdd8d365adb85591895602fc552b48b7390abd", "Keccak ShortMsgKAT_224, Len = 0"},
    {"TKeccak_256", {}, "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470", "Keccak submission (0x01 padding)"},
    {"TKeccak_384", {}, "2c23146a63a29acf99e73b88f8c24eaa7dc60aa771780ccc006afbfa8fe2479b2dd2b21362337441ac12b515911957ff", "Keccak ShortMsgKAT_384, Len = 0"},
    {"TKeccak_512", {}, "0eab42de4c3ceb9235fc91acffe746b29c29a8c366b7c60e4e67c466f36a4304c00fa9caf9d87976ba469bcbe06713b435f091ef2769fb160cdab33d3670680e", "Keccak submission (0x01 padding)"},
};

} // namespace

TEST(SHA3, PublishedVectors)
{
    for (const TVector& v : kVectors) {
        auto h = Algorithm(v.Algorithm).Create();
        // The stored digests are lowercase, so the library's text is lowercased before comparing.
        EXPECT_EQ(Lower(h->ComputeBytes(v.Message)->ToString()), v.Digest) << v.Algorithm << ": " << v.Source;
        // Byte by byte through the buffer gives the same.
        h->Initialize();
        // Feeding one byte per call forces every block to be assembled in the internal buffer
        // instead of absorbed straight from the input.
        for (uint8_t b : v.Message) h->TransformUntyped(&b, 1);
        EXPECT_EQ(Lower(h->TransformFinal()->ToString()), v.Digest) << v.Algorithm << " byte by byte";
    }
}

TEST(SHA3, SizesNamesAndRates)
{
    for (const TAlgorithm& a : kAlgorithms) {
        auto h = a.Create();
        EXPECT_EQ(h->GetName(), a.Name);
        EXPECT_EQ(h->GetHashSize(), a.HashSize) << a.Name;
        EXPECT_EQ(h->GetBlockSize(), a.Rate) << a.Name;
        // The 1600-bit state is 200 bytes, and the capacity is twice the digest size, so the block
        // size must be what remains.
        EXPECT_EQ(h->GetBlockSize(), 200 - 2 * a.HashSize) << a.Name;
        EXPECT_EQ(h->ComputeBytes({})->GetBytes().size(), static_cast<size_t>(a.HashSize)) << a.Name;
        // Each class must be both a block hash and a non-built-in crypto hash.
        EXPECT_NE(dynamic_cast<IBlockHash*>(h.get()), nullptr);
        EXPECT_NE(dynamic_cast<ICryptoNotBuildIn*>(h.get()), nullptr);
    }
    // Keccak_288 must be a TKeccak, while SHA3_256 must not be one.
    EXPECT_NE(dynamic_cast<TKeccak*>(THashFactory::CreateKeccak_288().get()), nullptr);
    EXPECT_EQ(dynamic_cast<TKeccak*>(THashFactory::CreateSHA3_256().get()), nullptr);
}

// The padding's corner cases: the domain byte and the closing 0x80 in one
// byte (rate - 1), a block of padding alone (rate), and more blocks.
TEST(SHA3, LengthsAroundTheRateMatchTheOracles)
{
    for (const TAlgorithm& a : kAlgorithms) {
        const size_t r = static_cast<size_t>(a.Rate);
        // For rate 136 this tries 0, 1, 128, 135, 136, 137, 271, 272, 273 and 408 bytes.
        for (size_t length : {size_t{0}, size_t{1}, r - 8, r - 1, r, r + 1, 2 * r - 1, 2 * r, 2 * r + 1, 3 * r}) {
            const TBytes msg = Mod251(length);
            EXPECT_EQ(a.Create()->ComputeBytes(msg)->GetBytes(), a.Oracle(msg)) << a.Name << " length " << length;
        }
    }
}

TEST(SHA3, RandomLengthsAndSplitsMatchTheOracles)
{
    // A fixed seed makes each run pick the same lengths and splits.
    std::mt19937 rng(3202);
    for (const TAlgorithm& a : kAlgorithms) {
        // One object serves all 300 rounds; the Initialize below resets it between messages.
        auto h = a.Create();
        for (int round = 0; round < 300; ++round) {
            // Lengths fall in [0, 5 * rate), so below 360 bytes for rate 72.
            const size_t length = rng() % (5 * static_cast<size_t>(a.Rate));
            TBytes msg(length);
            for (uint8_t& b : msg) b = static_cast<uint8_t>(rng());
            h->Initialize();
            size_t at = 0;
            while (at < length) {
                // Pieces range from 0 to 2 * rate + 1 bytes and are cut to what remains, so empty
                // updates and updates longer than two blocks both occur.
                const size_t piece = std::min(length - at, static_cast<size_t>(rng() % (2 * a.Rate + 2)));
                h->TransformBytes(msg, static_cast<int32_t>(at), static_cast<int32_t>(piece));
                at += piece;
            }
            // ASSERT ends the test at the first mismatch instead of reporting up to 300 per class.
            ASSERT_EQ(h->TransformFinal()->GetBytes(), a.Oracle(msg)) << a.Name << " length " << length;
        }
    }
}

// A long message crosses the multi-block absorb loop at every rate.
TEST(SHA3, LongMessageMatchesTheOracles)
{
    // For rate 72 this is 13888 full blocks plus 67 trailing bytes.
    const TBytes msg = Mod251(1000003);
    for (const TAlgorithm& a : kAlgorithms)
        EXPECT_EQ(a.Create()->ComputeBytes(msg)->GetBytes(), a.Oracle(msg)) << a.Name;
}
