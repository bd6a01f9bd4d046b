// SipHash-2-4: the reference test vectors, the built-in default key, and
// OpenSSL's SIPHASH MAC as an oracle on random keys, lengths and splits.
#include "checksum/HlpSipHash.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// SipHash reference implementation, vectors.h (vectors_sip64): key
// 00 01 .. 0F, message bytes 00 01 .. (n-1) for n = 0..63, output bytes in
// the reference's order (least significant first), which is our digest's.
const char* const kReferenceVectors[64] = {
    "310e0edd47db6f72", "fd67dc93c539f874", "5a4fa9d909806c0d", "2d7efbd796666785",
    "b7877127e09427cf", "8da699cd64557618", "cee3fe586e46c9cb", "37d1018bf50002ab",
    "6224939a79f5f593", "b0e4a90bdf82009e", "f3b9dd94c5bb5d7a", "a7ad6b22462fb3f4",
    "fbe50e86bc8f1e75", "903d84c02756ea14", "eef27a8e90ca23f7", "e545be4961ca29a1",
    "db9bc2577fcc2a3f", "9447be2cf5e99a69", "9cd38d96f0b3c14b", "bd6179a71dc96dbb",
    "98eea21af25cd6be", "c7673b2eb0cbf2d0", "883ea3e395675393", "c8ce5ccd8c030ca8",
    "94af49f6c650adb8", "eab8858ade92e1bc", "f315bb5bb835d817", "adcf6b0763612e2f",
    "a5c91da7acaa4dde", "716595876650a2a6", "28ef495c53a387ad", "42c341d8fa92d832",
    "ce7cf2722f512771", "e37859f94623f3a7", "381205bb1ab0e012", "ae97a10fd434e015",
    "b4a31508beff4d31", "81396229f0907902", "4d0cf49ee5d4dcca", "5c73336a76d8bf9a",
    "d0a704536ba93e0e", "925958fcd6420cad", "a915c29bc8067318", "952b79f3bc0aa6d4",
    "f21df2e41d4535f9", "87577519048f53a9", "10a56cf5dfcd9adb", "eb75095ccd986cd0",
    "51a9cb9ecba312e6", "96afadfc2ce666c7", "72fe52975a4364ee", "5a1645b276d592a1",
    "b274cb8ebf87870a", "6f9bb4203de7b381", "eaecb2a30b22a87f", "9924a43cc1315724",
    "bd838d3aafbf8db7", "0b1a2a3265d51aea", "135079a3231ce660", "932b2846e4d70666",
    "e1915f5cb1eca46c", "f325965ca16d629f", "575ff28e60381be5", "724506eb4c328a95",
};

// Builds the bytes 0, 1, ..., ALength-1. It serves both as the reference key (Range(16), 00..0F)
// and as the reference messages; below 256 bytes no value wraps.
TBytes Range(size_t ALength)
{
    TBytes b(ALength);
    for (size_t i = 0; i < ALength; ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}

// OpenSSL's SIPHASH MAC with an 8-byte output and the given round counts.
TBytes OpenSslSipHash(const TBytes& AKey, const TBytes& AData, unsigned ACompression = 2, unsigned AFinalization = 4)
{
    // If the fetch fails, ctx stays null, the && chain below stops at its first operand and ok is
    // false, so the failure is reported rather than dereferenced.
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    size_t size = 8;
    // OSSL_MAC_PARAM_SIZE of 8 asks for the 64-bit SipHash output. The round counts are read
    // through the addresses of the by-value arguments, which live until EVP_MAC_init has taken
    // them.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &ACompression),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &AFinalization),
        OSSL_PARAM_construct_end(),
    };
    TBytes out(8);
    size_t written = 0;
    // Each step must return 1, and the final must write exactly 8 bytes. The short-circuit skips
    // every later step after the first failure.
    const bool ok = ctx && EVP_MAC_init(ctx, AKey.data(), AKey.size(), params) == 1 &&
                    EVP_MAC_update(ctx, AData.data(), AData.size()) == 1 &&
                    EVP_MAC_final(ctx, out.data(), &written, out.size()) == 1 && written == 8;
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    // On failure the test is marked failed, but the zero-filled 8 bytes are still returned. The
    // caller's comparison then fails too instead of reading garbage.
    if (!ok) ADD_FAILURE() << "OpenSSL SIPHASH failed";
    return out;
}

} // namespace

TEST(SipHash, ReferenceVectorsWithTheKeySetAndByDefault)
{
    auto keyed = THashFactory::CreateSipHash2_4();
    keyed->SetKey(Range(16));
    // This object never gets SetKey, so every digest it makes uses the built-in key.
    auto fresh = THashFactory::CreateSipHash2_4();
    for (size_t n = 0; n < 64; ++n) {
        EXPECT_EQ(Hex(keyed->ComputeBytes(Range(n))->GetBytes()), kReferenceVectors[n]) << "length " << n;
        // The built-in key is the reference's test key.
        EXPECT_EQ(Hex(fresh->ComputeBytes(Range(n))->GetBytes()), kReferenceVectors[n]) << "length " << n;
    }
    EXPECT_EQ(fresh->GetKey(), Range(16));
}

TEST(SipHash, ResetKeyIsTheDefault)
{
    auto h = THashFactory::CreateSipHash2_4();
    h->SetKey(TBytes(16, 0xA5));
    // This proves the 0xA5 key changes the digest, so the match after the empty SetKey shows a
    // real return to the default.
    EXPECT_NE(Hex(h->ComputeBytes(Range(10))->GetBytes()), kReferenceVectors[10]);
    h->SetKey({});
    EXPECT_EQ(h->GetKey(), Range(16));
    EXPECT_EQ(Hex(h->ComputeBytes(Range(10))->GetBytes()), kReferenceVectors[10]);
}

TEST(SipHash, LengthByteAroundWordAndByteLimits)
{
    // Only the low 8 bits of the length enter the last word.
    const TBytes key = Range(16);
    // h never gets SetKey. It relies on the default key being Range(16), the key handed to
    // OpenSSL.
    auto h = THashFactory::CreateSipHash2_4();
    // 7/8/9 and 15/16/17 straddle the 8-byte word. 255/256/257 and 511/512/513 wrap the length
    // byte, and 65536 has a low byte of 0.
    for (size_t n : {7u, 8u, 9u, 15u, 16u, 17u, 255u, 256u, 257u, 511u, 512u, 513u, 65536u}) {
        const TBytes msg = Mod251(n);
        EXPECT_EQ(h->ComputeBytes(msg)->GetBytes(), OpenSslSipHash(key, msg)) << "length " << n;
    }
}

TEST(SipHash, MatchesOpenSslOnRandomKeysLengthsAndSplits)
{
    std::mt19937_64 rng(20120918);
    auto h = THashFactory::CreateSipHash2_4();
    for (int round = 0; round < 2000; ++round) {
        // The first 1500 rounds use up to 299 bytes and the last 500 up to 19999, so short tails
        // and long runs are both covered.
        TBytes key(16), data(rng() % (round < 1500 ? 300 : 20000));
        for (auto& b : key) b = static_cast<uint8_t>(rng());
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        h->SetKey(key);
        h->Initialize();
        for (size_t at = 0; at < data.size();) {
            // Each piece is 0 to 39 bytes, clipped to what remains. Zero-length calls and partial
            // words that carry across calls both occur.
            const auto n = static_cast<int32_t>(std::min<size_t>(rng() % 40, data.size() - at));
            h->TransformBytes(data, static_cast<int32_t>(at), n);
            at += static_cast<size_t>(n);
        }
        // ASSERT stops at the first mismatch rather than reporting up to 2000 failures.
        ASSERT_EQ(h->TransformFinal()->GetBytes(), OpenSslSipHash(key, data)) << "round " << round;
    }
}

TEST(SipHash, OtherRoundCountsAndTheirLimits)
{
    std::mt19937_64 rng(13);
    const TBytes key = Mod251(16);
    // The class named 2_4 takes its compression and finalization counts from the constructor. Both
    // orders and a larger pair are checked against OpenSSL with the same counts.
    for (auto [c, d] : {std::pair{1, 3}, {4, 8}, {3, 1}}) {
        TSipHash2_4 h(c, d);
        h.SetKey(key);
        // Empty, one byte short of a word, exactly one word, and several words with a 4-byte tail.
        for (size_t n : {0u, 7u, 8u, 100u}) {
            const TBytes msg = Mod251(n);
            EXPECT_EQ(h.ComputeBytes(msg)->GetBytes(), OpenSslSipHash(key, msg, c, d)) << c << "-" << d << " " << n;
        }
        // A clone keeps the round counts.
        h.Initialize();
        // 13 bytes are one full word plus 5 pending bytes. The clone must carry the state, the
        // pending tail and both round counts to match.
        h.TransformBytes(Mod251(13));
        EXPECT_EQ(h.Clone()->TransformFinal()->GetBytes(), OpenSslSipHash(key, Mod251(13), c, d));
    }
    // A zero or negative round count is refused in the constructor with an out-of-range error.
    for (auto [c, d] : {std::pair{0, 4}, {2, 0}, {-1, 4}})
        EXPECT_THROW(TSipHash2_4(c, d), EArgumentOutOfRangeHashLibException) << c << "-" << d;
}

TEST(SipHash, NameAndSizes)
{
    auto h = THashFactory::CreateSipHash2_4();
    EXPECT_EQ(h->GetName(), "TSipHash2_4");
    EXPECT_EQ(h->GetHashSize(), 8);
    EXPECT_EQ(h->GetBlockSize(), 8);
    EXPECT_NE(std::dynamic_pointer_cast<IHash64>(h), nullptr);
}
