// Whirlpool: the ISO/IEC 10118-3 vectors, the tables, the padding, and
// OpenSSL and Botan as independent oracles.
#include "factory/HlpHashFactory.h"
#include "permutation/HlpWhirlPool.h"
#include "OracleTestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <bit>

using namespace HashLib;
using namespace testutil;
using namespace permtest;

namespace {

// Whirlpool lives in OpenSSL's legacy provider; loading one by name stops
// the default one from loading by itself, so both are named. The providers
// and the digest stay loaded for the whole run.
TOracle OpenSslWhirlpool()
{
    static const EVP_MD* md = [] {
        static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        (void)legacy;
        (void)standard;
        return EVP_MD_fetch(nullptr, "WHIRLPOOL", nullptr);
    }();
    if (!md) return {};
    return [](const TBytes& AData) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EXPECT_EQ(EVP_Digest(AData.data(), AData.size(), digest, &length, md, nullptr), 1);
        return TBytes(digest, digest + length);
    };
}

std::string Digest(const TBytes& AData) { return Lower(THashFactory::CreateWhirlPool()->ComputeBytes(AData)->ToString()); }

} // namespace

// The test vectors of ISO/IEC 10118-3:2004 for Whirlpool, as published by the
// algorithm's authors (Barreto and Rijmen, "The WHIRLPOOL Hashing Function",
// test vectors of the final version).
TEST(WhirlPool, IsoVectors)
{
    ExpectKnownAnswers(&THashFactory::CreateWhirlPool, {
        {"", 1, "19fa61d75522a4669b44e39c1d2e1726c530232130d407f89afee0964997f7a73e83be698b288febcf88e3e03c4f0757ea8964e59b63d93708b138cc42a66eb3"},
        {"a", 1, "8aca2602792aec6f11a67206531fb7d7f0dff59413145e6973c45001d0087b42d11bc645413aeff63a42391a39145a591a92200d560195e53b478584fdae231a"},
        {"abc", 1, "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c7181eebdb6c57e277d0e34957114cbd6c797fc9d95d8b582d225292076d4eef5"},
        {"message digest", 1, "378c84a4126e2dc6e56dcc7458377aac838d00032230f53ce1f5700c0ffb4d3b8421557659ef55c106b4b52ac5a4aaa692ed920052838f3362e86dbd37a8903e"},
        {"abcdefghijklmnopqrstuvwxyz", 1, "f1d754662636ffe92c82ebb9212a484a8d38631ead4238f5442ee13b8054e41b08bf2a9251c30b6a0b8aae86177ab4a6f68f673e7207865d5d9819a3dba4eb3b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1, "dc37e008cf9ee69bf11f00ed9aba26901dd7c28cdec066cc6af42e40f82f3a1e08eba26629129d8fb7cb57211b9281a65517cc879d7b962142c65f5a7af01467"},
        {"1234567890", 8, "466ef18babb0154d25b9d38a6414f5c08784372bccb204d6549c4afadb6014294d5bd8df2a6c44e538cd047b2681a51a2c60481e88c5a20b2c2a80cf3a9a083b"},
        {"abcdbcdecdefdefgefghfghighijhijk", 1, "2a987ea40f917061f5d6f0a0e4644f488a7a5a52deee656207c562f988e95c6916bdc8031bc5be1b7b947639fe050b56939baaa0adff9ae6745b7b181c3be3fd"},
        {"a", 1000000, "0c99005beb57eff50a7cf005560ddf5d29057fd86b20bfd62deca0f1ccea4af51fc15490eddc47af32bb2b66c34ff9ad8c6008ad677f77126953b226e4ed8b01"},
    });
}

// The S-box is the one the authors build from the mini-boxes E and R
// ("The WHIRLPOOL Hashing Function", section on the S-box structure), the
// tables rotate by a byte each, and the round constants are S-box rows.
TEST(WhirlPool, TablesFromTheSBox)
{
    const uint8_t e[16] = {1, 11, 9, 12, 13, 6, 15, 3, 14, 8, 7, 4, 10, 2, 5, 0};
    const uint8_t r[16] = {7, 12, 11, 13, 14, 4, 9, 15, 6, 3, 8, 10, 2, 5, 1, 0};
    uint8_t eInverse[16];
    for (int i = 0; i < 16; ++i) eInverse[e[i]] = static_cast<uint8_t>(i);
    const uint8_t* s = TWhirlPool::SBox();
    for (int u = 0; u < 256; ++u) {
        const int a = e[u >> 4], b = eInverse[u & 15], c = r[a ^ b];
        ASSERT_EQ(s[u], e[a ^ c] << 4 | eInverse[b ^ c]) << "S-box entry " << u;
    }
    TWhirlPool whirlpool; // the start-up has built the tables
    for (int k = 1; k < 8; ++k)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(TWhirlPool::Table(k)[x], std::rotr(TWhirlPool::Table(0)[x], 8 * k)) << "table " << k << ", " << x;
    // C0 of 1 is the circulant row (1, 1, 4, 1, 8, 5, 2, 9) times S[1] = 0x23.
    EXPECT_EQ(TWhirlPool::Table(0)[1], 0x23238C2305AF4626u);
    EXPECT_EQ(TWhirlPool::RoundConstants()[0], 0u);
    EXPECT_EQ(TWhirlPool::RoundConstants()[1], 0x1823C6E887B8014Fu);
    for (int round = 1; round <= 10; ++round)
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(static_cast<uint8_t>(TWhirlPool::RoundConstants()[round] >> (56 - 8 * k)), s[8 * (round - 1) + k]);
}

// The length field takes the last 32 bytes of a block: up to 31 message
// bytes pad within one block, 32 need a second; around both boundaries,
// whole and byte by byte.
TEST(WhirlPool, PaddingBoundariesAgainstBotan)
{
    ExpectOracleAgreesOnLengths(THashFactory::CreateWhirlPool(), BotanOracle("Whirlpool"), 0, 200);
}

TEST(WhirlPool, RandomLengthsAndSplitsAgainstOpenSslAndBotan)
{
    const TOracle openssl = OpenSslWhirlpool();
    if (openssl) ExpectOracleAgrees(THashFactory::CreateWhirlPool(), openssl, 0x5157, 1500, 3000);
    ExpectOracleAgrees(THashFactory::CreateWhirlPool(), BotanOracle("Whirlpool"), 0x1ea5, 1500, 3000);
}

TEST(WhirlPool, CloneMidMessage)
{
    const TBytes msg = Mod251(200);
    auto h = THashFactory::CreateWhirlPool();
    h->Initialize();
    h->TransformBytes(msg, 0, 77);
    auto copy = h->Clone();
    EXPECT_EQ(copy->GetName(), "TWhirlPool");
    h->TransformBytes(msg, 77, 123);
    copy->TransformBytes(msg, 77, 123);
    EXPECT_EQ(copy->TransformFinal()->ToString(), h->TransformFinal()->ToString());
    EXPECT_EQ(Lower(copy->ComputeBytes(msg)->ToString()), Digest(msg));
}
