// Messages past 2^32 bytes through the streamed keyed hashes, against the
// oracles' streaming interfaces: the length counters must not wrap where
// the algorithm counts 64 bits. Only the lengths matter, so one 1 MiB piece
// is fed over and over and nothing large is held.
#include "checksum/HlpSipHash.h"
#include "checksum/HlpXXHash32.h"
#include "checksum/HlpXXHash64.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <xxhash.h>

#include <cstdlib>

using namespace HashLib;

using namespace testutil;

TEST(KeyedLongMessages, PastFourGigabytes)
{
    // The instruction-set level does not change these scalar hashes.
    if (const char* isa = std::getenv("QUILLSUM_ISA"); isa && *isa) GTEST_SKIP() << "run once, in the uncapped pass";
    const TBytes piece = Mod251(1 << 20);
    const TBytes tail = Mod251(5);
    constexpr int kPieces = 4096; // 2^32 bytes, then the 5-byte tail

    TXXHash32 x32;
    TXXHash64 x64;
    TSipHash2_4 sip;
    x32.SetKey({1, 2, 3, 4});
    x64.SetKey({1, 2, 3, 4, 5, 6, 7, 8});
    const TBytes sipKey = Mod251(16);
    sip.SetKey(sipKey);
    XXH32_state_t* o32 = XXH32_createState();
    XXH64_state_t* o64 = XXH64_createState();
    XXH32_reset(o32, 0x04030201);
    XXH64_reset(o64, 0x0807060504030201);
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
    size_t size = 8;
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size), OSSL_PARAM_construct_end()};
    ASSERT_EQ(EVP_MAC_init(ctx, sipKey.data(), sipKey.size(), params), 1);

    x32.Initialize();
    x64.Initialize();
    sip.Initialize();
    for (int i = 0; i <= kPieces; ++i) {
        const TBytes& p = i < kPieces ? piece : tail;
        x32.TransformBytes(p);
        x64.TransformBytes(p);
        sip.TransformBytes(p);
        XXH32_update(o32, p.data(), p.size());
        XXH64_update(o64, p.data(), p.size());
        EVP_MAC_update(ctx, p.data(), p.size());
    }
    EXPECT_EQ(x32.TransformFinal()->GetUInt32(), XXH32_digest(o32));
    EXPECT_EQ(x64.TransformFinal()->GetUInt64(), XXH64_digest(o64));
    TBytes expected(8);
    size_t written = 0;
    ASSERT_EQ(EVP_MAC_final(ctx, expected.data(), &written, expected.size()), 1);
    EXPECT_EQ(sip.TransformFinal()->GetBytes(), expected);
    XXH32_freeState(o32);
    XXH64_freeState(o64);
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
}
