// MD4, MD5, SHA-0 and SHA-1: the published test suites, OpenSSL as an
// independent oracle (MD4 only where the legacy provider is installed), and
// a textbook SHA-0/SHA-1 built on the objects' own Expand.
#include "core/HlpBits.h"
#include "factory/HlpHashFactory.h"
#include "md/HlpMD4.h"
#include "md/HlpMD5.h"
#include "md/HlpSHA0.h"
#include "md/HlpSHA1.h"
#include "DigestChecks.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdio>
#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// MD4 lives in OpenSSL's legacy provider; loading it by name also needs the
// default provider loaded explicitly, or the usual digests disappear.
const EVP_MD* OpenSslMd4()
{
    // The lambda runs only on the first call. If MD4 cannot be fetched, md stays null, and every
    // later call returns that same null without trying again.
    static const EVP_MD* md = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_MD_fetch(nullptr, "MD4", nullptr);
    }();
    return md;
}

// One row of kAlgorithms. Md holds a function, not a digest, so MD4's provider loading happens
// only when a test calls it.
struct TAlgorithm {
    const char* Factory;
    const char* ClassName;
    // A non-null function may still return null, as OpenSslMd4 does, so callers check both the
    // function and its result.
    const EVP_MD* (*Md)(); // null: no oracle
    int32_t HashSize;
};

// Each row gives the factory key, the class name the created object must report, the OpenSSL
// oracle and the digest size in bytes. SHA-0 has no OpenSSL oracle and is checked against
// TextbookSHA instead.
const TAlgorithm kAlgorithms[] = {
    {"CreateMD4", "TMD4", &OpenSslMd4, 16},
    {"CreateMD5", "TMD5", &EVP_md5, 16},
    {"CreateSHA0", "TSHA0", nullptr, 20},
    {"CreateSHA1", "TSHA1", &EVP_sha1, 20},
};

IHashPtr Create(const char* AFactory) { return THashFactory::Find(AFactory)(); }

// One-shot digest through EVP_Digest with no engine. mdLength receives the digest's actual size
// (16 or 20 here), so only that many bytes of the EVP_MAX_MD_SIZE buffer are hexed. A failure
// throws rather than returning a string that could be compared.
std::string OpenSslHex(const EVP_MD* AMd, const uint8_t* AData, size_t ALength)
{
    uint8_t md[EVP_MAX_MD_SIZE];
    unsigned int mdLength = 0;
    if (EVP_Digest(AData, ALength, md, &mdLength, AMd, nullptr) != 1) throw std::runtime_error("EVP_Digest failed");
    return Hex(TBytes(md, md + mdLength));
}

// Builds the long messages below. ACount 0 gives the empty string.
std::string Repeat(const std::string& AText, size_t ACount)
{
    std::string s;
    s.reserve(AText.size() * ACount);
    for (size_t i = 0; i < ACount; ++i) s += AText;
    return s;
}

// One published known answer: the factory key, the message, the expected lower-case hex digest,
// and its source, which is printed on failure.
struct TVector {
    const char* Factory;
    std::string Message;
    const char* Digest;
    const char* Source;
};

const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const std::string kDigits80 = Repeat("1234567890", 8);
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string k896 = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
                         "mnopqrstnopqrstu";

// Each vector is checked whole and in 7-byte pieces. The million-a entries therefore push a
// one-million-byte message through each object twice.
const TVector kVectors[] = {
    {"CreateMD4", "", "31d6cfe0d16ae931b73c59d7e0c089c0", "RFC 1320 A.5"},
    {"CreateMD4", "a", "bde52cb31de33e46245e05fbdbd6fb24", "RFC 1320 A.5"},
    {"CreateMD4", "abc", "a448017aaf21d8525fc10ae87aa6729d", "RFC 1320 A.5"},
    {"CreateMD4", "message digest", "d9130a8164549fe818874806e1c7014b", "RFC 1320 A.5"},
    {"CreateMD4", "abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9", "RFC 1320 A.5"},
    {"CreateMD4", kAlnum, "043f8582f241db351ce627e153e7f0e4", "RFC 1320 A.5"},
    {"CreateMD4", kDigits80, "e33b4ddc9c38f2199c3e7b164fcc0536", "RFC 1320 A.5"},

    {"CreateMD5", "", "d41d8cd98f00b204e9800998ecf8427e", "RFC 1321 A.5"},
    {"CreateMD5", "a", "0cc175b9c0f1b6a831c399e269772661", "RFC 1321 A.5"},
    {"CreateMD5", "abc", "900150983cd24fb0d6963f7d28e17f72", "RFC 1321 A.5"},
    {"CreateMD5", "message digest", "f96b697d7cb7938d525a2f31aaf161d0", "RFC 1321 A.5"},
    {"CreateMD5", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b", "RFC 1321 A.5"},
    {"CreateMD5", kAlnum, "d174ab98d277d9f5a5611c2c9f419d9f", "RFC 1321 A.5"},
    {"CreateMD5", kDigits80, "57edf4a22be3c955ac49da2e2107b67a", "RFC 1321 A.5"},

    {"CreateSHA0", "abc", "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880", "FIPS 180 (1993) example"},
    {"CreateSHA0", k448, "d2516ee1acfa5baf33dfc1c471e438449ef134c8", "FIPS 180 (1993) example"},
    {"CreateSHA0", Repeat("a", 1000000), "3232affa48628a26653b5aaa44541fd90d690603", "published one-million-a value"},

    {"CreateSHA1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "FIPS 180-1 / FIPS 180-4 example"},
    {"CreateSHA1", k448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1", "FIPS 180-1 / FIPS 180-4 example"},
    {"CreateSHA1", k896, "a49b2446a02c645bf419f995b67091253a04a259", "FIPS 180-4 example (896 bits)"},
    {"CreateSHA1", Repeat("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f", "FIPS 180-1 example"},
    {"CreateSHA1", Repeat("01234567", 80), "dea356a2cddd90c7a7ecedc5ebb563934f460452", "RFC 3174 test 4"},
};

// FIPS 180 as written: an 80-word schedule filled by the object's Expand,
// 80 steps in a loop, big-endian length. Shares no code with the library's
// block functions.
std::string TextbookSHA(const TSHA0& AObject, const TBytes& AMessage)
{
    // Padding as in FIPS 180: the bit length is taken before 0x80 is appended, zeros bring the
    // size to 56 mod 64, and eight length bytes end the last block. For "abc", 3+1+52+8 = 64 gives
    // one block; for 56 bytes, 57 pads to 120, and with the length that makes 128, two blocks.
    TBytes m = AMessage;
    const uint64_t bits = static_cast<uint64_t>(m.size()) * 8;
    m.push_back(0x80);
    while (m.size() % 64 != 56) m.push_back(0);
    // Most significant byte first. For 3 bytes, bits = 24, so the last byte is 0x18 and the seven
    // before it are zero.
    for (int i = 7; i >= 0; --i) m.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t at = 0; at < m.size(); at += 64) {
        uint32_t w[80];
        // Only words 0..15 come from the message, and Expand fills 16..79 in place. AObject is a
        // TSHA0 reference, so a TSHA1 argument yields the SHA-1 schedule only if Expand dispatches
        // on the dynamic type, as Sha0AndSha1DifferOnlyByTheirExpansion checks.
        for (int t = 0; t < 16; ++t) w[t] = Bits::LoadBE32(m.data() + at + 4 * t);
        AObject.Expand(w);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        // Four rounds of 20 steps with the choose, parity, majority and parity functions and their
        // constants. This part is identical for SHA-0 and SHA-1.
        for (int t = 0; t < 80; ++t) {
            uint32_t f, k;
            if (t < 20) f = (b & c) | (~b & d), k = 0x5A827999;
            else if (t < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (t < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else f = b ^ c ^ d, k = 0xCA62C1D6;
            // temp uses the old a and e, and c takes b's rotation before b is overwritten.
            // Reordering these assignments changes the digest.
            const uint32_t temp = Bits::RotateLeft32(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = Bits::RotateLeft32(b, 30);
            b = a;
            a = temp;
        }
        // Feed-forward: the block's working values are added to the chaining words modulo 2^32.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    TBytes out(20);
    // Words are stored big-endian, so the digest begins with the top byte of h[0].
    for (int i = 0; i < 5; ++i) Bits::StoreBE32(out.data() + 4 * i, h[i]);
    return Hex(out);
}

} // namespace

// Each vector is hashed in one call and then in 7-byte pieces. Pieces straddle block boundaries;
// for example, the piece starting at 63 crosses 64.
TEST(MDFamily, PublishedVectors)
{
    for (const TVector& v : kVectors) {
        const TBytes msg = Bytes(v.Message);
        EXPECT_EQ(Lower(Create(v.Factory)->ComputeBytes(msg)->ToString()), v.Digest)
            << v.Factory << " length " << msg.size() << " (" << v.Source << ")";
        // The same message in 7-byte pieces.
        auto h = Create(v.Factory);
        h->Initialize();
        // The last piece is shorter when the length is not a multiple of 7; for example, 26 bytes
        // end with a piece of 5.
        for (size_t at = 0; at < msg.size(); at += 7)
            h->TransformBytes(msg, static_cast<int32_t>(at), static_cast<int32_t>(std::min<size_t>(7, msg.size() - at)));
        EXPECT_EQ(Lower(h->TransformFinal()->ToString()), v.Digest) << v.Factory << " in pieces (" << v.Source << ")";
    }
}

TEST(MDFamily, DigestBytesInStandardOrder)
{
    // MD5 writes its words least significant byte first, SHA-1 most
    // significant first (RFC 1321 / FIPS 180-4 empty-message digests).
    const TBytes md5 = Create("CreateMD5")->ComputeBytes({})->GetBytes();
    // ASSERT rather than EXPECT, because the four-byte slice below must not run past a shorter
    // vector.
    ASSERT_EQ(md5.size(), 16u);
    EXPECT_EQ(TBytes(md5.begin(), md5.begin() + 4), (TBytes{0xD4, 0x1D, 0x8C, 0xD9}));
    const TBytes sha1 = Create("CreateSHA1")->ComputeBytes({})->GetBytes();
    ASSERT_EQ(sha1.size(), 20u);
    EXPECT_EQ(TBytes(sha1.begin(), sha1.begin() + 4), (TBytes{0xDA, 0x39, 0xA3, 0xEE}));
}

TEST(MDFamily, BlockBoundaryLengthsMatchOpenSsl)
{
    for (const TAlgorithm& a : kAlgorithms) {
        if (!a.Md) continue;
        const EVP_MD* md = a.Md();
        if (!md) { // MD4 without the legacy provider: RFC vectors only
            std::fprintf(stderr, "note: OpenSSL offers no %s here, not compared\n", a.ClassName);
            continue;
        }
        // 55 is the longest message padded within one 64-byte block, 56..63 spill into a second
        // block, and 64 fills one block exactly. 119/120 and 127..129 repeat those cutoffs one
        // block later, and 1000 spans many blocks.
        for (size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 111, 112, 119, 120, 127, 128, 129, 1000}) {
            const TBytes msg = Mod251(length);
            EXPECT_EQ(Lower(Create(a.Factory)->ComputeBytes(msg)->ToString()),
                      OpenSslHex(md, msg.data(), msg.size()))
                << a.ClassName << " length " << length;
        }
    }
}

TEST(MDFamily, ShaMatchesTextbookForm)
{
    // SHA-0 has no oracle in OpenSSL; the textbook form checks it at every
    // length around the padding boundaries, and SHA-1 keeps that form honest.
    const TSHA0 sha0;
    const TSHA1 sha1;
    // Every length takes a prefix of one Mod251 buffer, so 0..300 passes the padding cutoffs of
    // the first four blocks.
    const TBytes all = Mod251(300);
    for (size_t length = 0; length <= 300; ++length) {
        const TBytes msg(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        // ASSERT stops at the first mismatch, so the reported length is the shortest one that
        // differs.
        ASSERT_EQ(Lower(Create("CreateSHA0")->ComputeBytes(msg)->ToString()), TextbookSHA(sha0, msg))
            << "SHA-0 length " << length;
        ASSERT_EQ(Lower(Create("CreateSHA1")->ComputeBytes(msg)->ToString()), TextbookSHA(sha1, msg))
            << "SHA-1 length " << length;
    }
    // Ties the textbook form to a published SHA-1 value, so it is anchored by a known answer and
    // not only by agreement with the library.
    EXPECT_EQ(TextbookSHA(sha1, Bytes("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(MDFamily, RandomSplitsMatchOpenSsl)
{
    uint32_t seed = 20240601;
    for (const TAlgorithm& a : kAlgorithms) {
        if (!a.Md) continue;
        const EVP_MD* md = a.Md();
        if (!md) {
            std::fprintf(stderr, "note: OpenSSL offers no %s here, not compared\n", a.ClassName);
            continue;
        }
        // Each algorithm gets its own seed, counted up in table order, and runs 3000 rounds of
        // lengths up to 2000 bytes, more than the defaults of 1500 and 1100.
        digestchecks::ExpectRandomSplitsMatch(
            [&] { return Create(a.Factory); },
            [md](const uint8_t* AData, size_t ALength) {
                uint8_t digest[EVP_MAX_MD_SIZE];
                unsigned int length = 0;
                // The exception leaves the oracle and reaches gtest, which reports it as a failure
                // of this test.
                if (EVP_Digest(AData, ALength, digest, &length, md, nullptr) != 1)
                    throw std::runtime_error("EVP_Digest failed");
                return TBytes(digest, digest + length);
            },
            seed++, 3000, 2000);
    }
}

TEST(MDFamily, CloneInTheMiddleOfAMessage)
{
    const TBytes msg = Mod251(500);
    for (const TAlgorithm& a : kAlgorithms) {
        auto source = Create(a.Factory);
        // The buffer size is set before any data, so the copy can be checked to carry it over.
        source->SetBufferSize(1234);
        source->Initialize();
        // 70 bytes is one 64-byte block plus 6, so the clone is taken inside the second block.
        source->TransformBytes(msg, 0, 70);
        auto copy = source->Clone();
        EXPECT_EQ(copy->GetName(), a.ClassName);
        EXPECT_EQ(copy->GetBufferSize(), 1234);
        // Feeding the copy first must not move the source.
        copy->TransformBytes(msg, 70, 430);
        source->TransformBytes(msg, 70, 430);
        // 70 + 430 = 500 covers the whole message, so both objects must match the one-shot digest.
        const std::string expected = Create(a.Factory)->ComputeBytes(msg)->ToString();
        EXPECT_EQ(copy->TransformFinal()->ToString(), expected) << a.ClassName;
        EXPECT_EQ(source->TransformFinal()->ToString(), expected) << a.ClassName;
    }
}

TEST(MDFamily, NamesSizesAndKinds)
{
    for (const TAlgorithm& a : kAlgorithms) {
        auto h = Create(a.Factory);
        EXPECT_EQ(h->GetName(), a.ClassName);
        EXPECT_EQ(h->GetBlockSize(), 64) << a.ClassName;
        EXPECT_EQ(h->GetHashSize(), a.HashSize) << a.ClassName;
        // dynamic_cast returns null when the object lacks an interface, so each of the three
        // checks fails independently.
        EXPECT_NE(dynamic_cast<IHashAlgorithm*>(h.get()), nullptr) << a.ClassName;
        EXPECT_NE(dynamic_cast<ICryptoNotBuildIn*>(h.get()), nullptr) << a.ClassName;
        EXPECT_NE(dynamic_cast<IBlockHash*>(h.get()), nullptr) << a.ClassName;
    }
    // A directly constructed object must report the same name as one made by the factory.
    EXPECT_EQ(std::make_shared<TMD5>()->GetName(), "TMD5");
}

TEST(MDFamily, Sha0AndSha1DifferOnlyByTheirExpansion)
{
    // The empty message is one block, so the whole difference is the
    // rotation in the schedule. SHA-1 reached through a TSHA0 reference
    // still uses its own expansion.
    std::shared_ptr<TSHA0> viaBase = std::make_shared<TSHA1>();
    const std::string sha0 = Lower(Create("CreateSHA0")->ComputeBytes({})->ToString());
    const std::string sha1 = Lower(viaBase->ComputeBytes({})->ToString());
    EXPECT_EQ(sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha0, "f96cea198ad1dd5617ac084a3d92c6107708c0ef");
    EXPECT_NE(sha0, sha1);

    // This is the schedule of the empty message's one block: word 0 is 0x80000000 and the rest are
    // zero. W16 = W13 xor W8 xor W2 xor W0 therefore reduces to W0, which stays 0x80000000 for
    // SHA-0 and becomes 0x00000001 after SHA-1's rotate-left by one.
    uint32_t w0[80] = {}, w1[80] = {};
    w0[0] = w1[0] = 0x80000000;
    TSHA0().Expand(w0);
    // Called through the TSHA0 pointer, so the result shows which Expand actually runs.
    viaBase->Expand(w1);
    EXPECT_EQ(w0[16], 0x80000000u); // W[16] = W[0] xor ..., no rotation
    EXPECT_EQ(w1[16], 0x00000001u); // rotated left by one
    EXPECT_EQ(w0[0], 0x80000000u) << "Expand must leave words 0..15 alone";
}
