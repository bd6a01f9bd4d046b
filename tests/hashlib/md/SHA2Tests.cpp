// SHA-224, SHA-256, SHA-384, SHA-512, SHA-512/224 and SHA-512/256: published
// examples, OpenSSL as an independent oracle, and the length field.
#include "core/HlpCpuFeatures.h"
#include "factory/HlpHashFactory.h"
#include "md/HlpSHA2_256Base.h"
#include "md/HlpSHA2_512Base.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// Pairs a HashLib factory with the OpenSSL EVP getter for the same algorithm; HashSize and
// BlockSize are in bytes.
struct TAlgorithm {
    const char* Name;
    IHashPtr (*Create)();
    const EVP_MD* (*Md)();
    int32_t HashSize;
    int32_t BlockSize;
};

// Names must equal what GetName returns, because Algorithm() and kVectors find entries by this
// string; the SHA-256 family uses 64-byte blocks, the SHA-512 family 128.
const TAlgorithm kAlgorithms[] = {
    {"TSHA2_224", &THashFactory::CreateSHA2_224, &EVP_sha224, 28, 64},
    {"TSHA2_256", &THashFactory::CreateSHA2_256, &EVP_sha256, 32, 64},
    {"TSHA2_384", &THashFactory::CreateSHA2_384, &EVP_sha384, 48, 128},
    {"TSHA2_512", &THashFactory::CreateSHA2_512, &EVP_sha512, 64, 128},
    {"TSHA2_512_224", &THashFactory::CreateSHA2_512_224, &EVP_sha512_224, 28, 128},
    {"TSHA2_512_256", &THashFactory::CreateSHA2_512_256, &EVP_sha512_256, 32, 128},
};

const TAlgorithm& Algorithm(const std::string& AName)
{
    // Linear search by name; an unknown name throws, so a misspelt entry in kVectors stops the
    // test instead of being skipped.
    for (const TAlgorithm& a : kAlgorithms)
        if (AName == a.Name) return a;
    throw std::logic_error("no algorithm " + AName);
}

std::string OpenSslHex(const TAlgorithm& AAlgorithm, const uint8_t* AData, size_t ALength)
{
    uint8_t md[EVP_MAX_MD_SIZE];
    unsigned int mdLength = 0;
    // A failed OpenSSL call throws rather than returning a string, so a broken oracle cannot
    // produce a misleading comparison.
    if (EVP_Digest(AData, ALength, md, &mdLength, AAlgorithm.Md(), nullptr) != 1)
        throw std::runtime_error("EVP_Digest failed");
    return Hex(TBytes(md, md + mdLength));
}

// k448 is 56 bytes and k896 is 112: in a 64-byte block, 56 + 1 (0x80) + 8 (length) = 65, and in a
// 128-byte block, 112 + 1 + 16 = 129, so both examples force the padding into a second block.
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string k896 = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

struct TVector {
    const char* Algorithm;
    std::string Message;
    // A Repeat of 1 uses Message as it is; ("a", 1000000) gives the million-byte message.
    size_t Repeat; // the message is Message repeated this often
    const char* Digest;
    const char* Source;
};

// NIST FIPS 180-4 examples (csrc.nist.gov, "Examples with intermediate
// values" for SHA-224 .. SHA-512/256); the million-'a' digests from
// FIPS 180-2 Appendices B.3, C.3, D.3 and the NIST example files.
const TVector kVectors[] = {
    {"TSHA2_224", "abc", 1, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7", "FIPS 180-4 SHA224.pdf, one block"},
    {"TSHA2_224", k448, 1, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525", "FIPS 180-4 SHA224.pdf, two blocks"},
    {"TSHA2_224", "a", 1000000, "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67", "FIPS 180-2 appendix (SHA-224 change notice), 10^6 'a'"},
    {"TSHA2_256", "abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "FIPS 180-4 SHA256.pdf, one block"},
    {"TSHA2_256", k448, 1, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", "FIPS 180-4 SHA256.pdf, two blocks"},
    {"TSHA2_256", "a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", "FIPS 180-2 appendix B.3, 10^6 'a'"},
    {"TSHA2_384", "abc", 1, "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7", "FIPS 180-4 SHA384.pdf, one block"},
    {"TSHA2_384", k896, 1, "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039", "FIPS 180-4 SHA384.pdf, two blocks"},
    {"TSHA2_384", "a", 1000000, "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985", "FIPS 180-2 appendix D.3, 10^6 'a'"},
    {"TSHA2_512", "abc", 1, "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f", "FIPS 180-4 SHA512.pdf, one block"},
    {"TSHA2_512", k896, 1, "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909", "FIPS 180-4 SHA512.pdf, two blocks"},
    {"TSHA2_512", "a", 1000000, "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b", "FIPS 180-2 appendix C.3, 10^6 'a'"},
    {"TSHA2_512_224", "abc", 1, "4634270f707b6a54daae7530460842e20e37ed265ceee9a43e8924aa", "FIPS 180-4 SHA512_224.pdf, one block"},
    {"TSHA2_512_224", k896, 1, "23fec5bb94d60b23308192640b0c453335d664734fe40e7268674af9", "FIPS 180-4 SHA512_224.pdf, two blocks"},
    {"TSHA2_512_256", "abc", 1, "53048e2681941ef99b2e29b76b4c7dabe4c2d0c634fc6d46e0e2f13107e7af23", "FIPS 180-4 SHA512_256.pdf, one block"},
    {"TSHA2_512_256", k896, 1, "3928e184fb8690f840da3988121d31be65cb9d3ef83ee6146feac861e19b563a", "FIPS 180-4 SHA512_256.pdf, two blocks"},
};

// Concatenates ACount copies of AText; reserving first avoids repeated regrowth for the
// million-byte case, and a count of zero yields an empty message.
TBytes Repeated(const std::string& AText, size_t ACount)
{
    TBytes b;
    b.reserve(AText.size() * ACount);
    for (size_t i = 0; i < ACount; ++i) b.insert(b.end(), AText.begin(), AText.end());
    return b;
}

} // namespace

TEST(SHA2, PublishedExamples)
{
    for (const TVector& v : kVectors) {
        // Every failure inside the loop is reported with the algorithm and the published source.
        SCOPED_TRACE(std::string(v.Algorithm) + ": " + v.Source);
        const TBytes msg = Repeated(v.Message, v.Repeat);
        auto h = Algorithm(v.Algorithm).Create();
        EXPECT_EQ(Lower(h->ComputeBytes(msg)->ToString()), v.Digest);
        // The same in 1000-byte pieces, which leaves partial blocks between calls.
        h->Initialize();
        // Each piece is 1000 bytes except possibly the last; 1000 = 15·64 + 40 = 7·128 + 104, so
        // each call leaves a partial block buffered for the next.
        for (size_t at = 0; at < msg.size(); at += 1000)
            h->TransformBytes(msg, static_cast<int32_t>(at), static_cast<int32_t>(std::min<size_t>(1000, msg.size() - at)));
        EXPECT_EQ(Lower(h->TransformFinal()->ToString()), v.Digest);
    }
}

TEST(SHA2, NamesAndSizes)
{
    for (const TAlgorithm& a : kAlgorithms) {
        auto h = a.Create();
        EXPECT_EQ(h->GetName(), a.Name);
        EXPECT_EQ(h->GetHashSize(), a.HashSize) << a.Name;
        EXPECT_EQ(h->GetBlockSize(), a.BlockSize) << a.Name;
        // The returned digest itself must have HashSize bytes, for example 28 for TSHA2_512_224
        // even though it uses the 128-byte compression.
        EXPECT_EQ(static_cast<int32_t>(h->ComputeBytes(Bytes("abc"))->GetBytes().size()), a.HashSize) << a.Name;
    }
}

// Lengths around the place where the length field stops fitting into the
// last block, for both block sizes.
TEST(SHA2, PaddingBoundariesAgainstOpenSsl)
{
    for (const TAlgorithm& a : kAlgorithms) {
        // For 64-byte blocks, 55 is the longest message that pads into one block (55+1+8 = 64) and
        // 56 needs two, while 119 and 120 repeat that one block later; for 128-byte blocks the
        // same pairs are 111/112 and 239/240 (111+1+16 = 128); the rest sit on and beside block
        // multiples.
        for (size_t length : {0, 1, 55, 56, 63, 64, 65, 111, 112, 119, 120, 127, 128, 129, 191, 192, 239, 240, 255, 256}) {
            const TBytes msg = Mod251(length);
            const std::string expected = OpenSslHex(a, msg.data(), msg.size());
            auto h = a.Create();
            EXPECT_EQ(Hex(h->ComputeBytes(msg)->GetBytes()), expected) << a.Name << " length " << length;
            // Byte by byte: every block passes through the buffer.
            h->Initialize();
            // Single-byte calls mean every byte passes through the internal buffer before a block
            // is compressed.
            for (size_t i = 0; i < length; ++i) h->TransformBytes(msg, static_cast<int32_t>(i), 1);
            EXPECT_EQ(Hex(h->TransformFinal()->GetBytes()), expected) << a.Name << " bytewise " << length;
        }
    }
}

TEST(SHA2, RandomLengthsAndSplitsAgainstOpenSsl)
{
    // A fixed seed makes every run feed the same offsets, lengths and pieces, so a failure can be
    // reproduced.
    std::mt19937 rng(20240611);
    TBytes data(2100);
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
    for (const TAlgorithm& a : kAlgorithms) {
        auto h = a.Create();
        for (int round = 0; round < 2000; ++round) {
            // Offsets 0..16 and lengths 0..2048 end at most at byte 2064, inside the 2100-byte
            // buffer.
            const size_t offset = rng() % 17; // misaligned starts too
            const size_t length = rng() % 2049;
            h->Initialize();
            size_t at = offset;
            const size_t end = offset + length;
            while (at < end) {
                // Mostly short pieces, sometimes long ones that cover several blocks.
                const size_t limit = (rng() % 4 == 0) ? 700 : 150;
                // A piece may be zero bytes, so empty TransformBytes calls in the middle of a
                // message are exercised too; the minimum keeps the last piece from passing end.
                const size_t piece = std::min<size_t>(rng() % (limit + 1), end - at);
                h->TransformBytes(data, static_cast<int32_t>(at), static_cast<int32_t>(piece));
                at += piece;
            }
            // ASSERT stops at the first mismatch instead of reporting up to 2000 rounds; OpenSSL
            // hashes the same slice that starts at offset.
            ASSERT_EQ(Hex(h->TransformFinal()->GetBytes()), OpenSslHex(a, data.data() + offset, length))
                << a.Name << " offset " << offset << " length " << length << " round " << round;
        }
    }
}

// Same compression, different start values: the shorter digest is not a
// prefix of the longer one.
TEST(SHA2, TruncatedVariantsAreNotPrefixes)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"TSHA2_224", "TSHA2_256"},
        {"TSHA2_384", "TSHA2_512"},
        {"TSHA2_512_224", "TSHA2_512"},
        {"TSHA2_512_256", "TSHA2_512"},
    };
    for (const auto& [shortName, longName] : pairs) {
        for (size_t length : {0, 3, 200}) {
            const TBytes msg = Mod251(length);
            const TBytes shortDigest = Algorithm(shortName).Create()->ComputeBytes(msg)->GetBytes();
            const TBytes longDigest = Algorithm(longName).Create()->ComputeBytes(msg)->GetBytes();
            // Guards the slice below: it takes shortDigest.size() bytes of longDigest, which must
            // be the longer one.
            ASSERT_LT(shortDigest.size(), longDigest.size());
            EXPECT_NE(shortDigest, TBytes(longDigest.begin(), longDigest.begin() + static_cast<long>(shortDigest.size())))
                << shortName << " vs " << longName << " length " << length;
        }
    }
}

namespace {

// Records the last block compressed and lets a test set the byte count, so
// the length field of messages far too long to hash can be checked.
template <typename TBase, size_t ABlockSize>
class TLengthProbe final : public TBase {
public:
    // The base is constructed with ABlockSize / 2, which is 64 for the 128-byte SHA-512 base and
    // 32 for the 64-byte SHA-256 base.
    TLengthProbe() : TBase(ABlockSize / 2) {}
    void Initialize() override
    {
        for (auto& word : this->State) word = 0;
        TBase::Initialize();
    }
    // The probe is never cloned by these tests.
    IHashPtr Clone() const override { return nullptr; }
    // Overwrites the byte counter after the real bytes are buffered, so TransformFinal encodes a
    // length that no message hashed here could reach.
    void SetProcessedBytesCount(uint64_t ACount) { this->ProcessedBytesCount = ACount; }
    int32_t BufferPos() const { return this->Buffer.Pos; }
    // LastBlock is a copy of the most recently compressed block, and BlocksSeen counts compressed
    // blocks on both compression paths.
    std::array<uint8_t, ABlockSize> LastBlock{};
    int BlocksSeen = 0;

protected:
    // The digest itself is never read; only the blocks that padding produces matter.
    void GetResult(uint8_t*) override {}
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override
    {
        // The block is copied before delegating, so the base still updates its state exactly as it
        // would without the probe.
        std::copy(AData + AIndex, AData + AIndex + ABlockSize, LastBlock.begin());
        ++BlocksSeen;
        TBase::TransformBlock(AData, ADataLength, AIndex);
    }
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override
    {
        // On the batch path only the last of ABlockCount blocks is kept, starting at (ABlockCount
        // − 1) · ABlockSize; this needs ABlockCount of at least one.
        std::copy(AData + (ABlockCount - 1) * ABlockSize, AData + ABlockCount * ABlockSize, LastBlock.begin());
        BlocksSeen += static_cast<int>(ABlockCount);
        TBase::TransformBlocks(AData, ABlockCount);
    }
};

using TProbe512 = TLengthProbe<TSHA2_512Base, 128>;
using TProbe256 = TLengthProbe<TSHA2_256Base, 64>;

// Reads 8 bytes with the most significant first, the byte order of the SHA-2 length field: seven
// zero bytes followed by 0x28 give 40.
uint64_t BigEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

} // namespace

TEST(SHA2, LengthField128BitKeepsTheHighBits)
{
    struct TCase {
        size_t Buffered; // bytes waiting in the buffer when the message ends
        // The bit length is Count · 8 split across two words: 2^61 + 5 bytes is 2^64 + 40 bits, so
        // High is 1 and Low is 40, while all-ones bytes give High 7 (the top three bits) and Low
        // all-ones shifted left by 3.
        uint64_t Count;  // ProcessedBytesCount, = Buffered mod 128
        uint64_t High, Low;
        // With 120 or 127 bytes buffered, buffered + 1 + 16 exceeds 128, so the padding needs two
        // blocks; with 0 or 5 it fits in one.
        int Blocks; // blocks the padding completes
    };
    const TCase cases[] = {
        {5, (uint64_t(1) << 61) - 128 + 5, 0, ((uint64_t(1) << 61) - 128 + 5) << 3, 1},
        {5, (uint64_t(1) << 61) + 5, 1, 40, 1},
        {0, uint64_t(1) << 62, 2, 0, 1},
        {120, (uint64_t(1) << 62) + 120, 2, 960, 2},
        {127, ~uint64_t(0), 7, ~uint64_t(0) << 3, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.Count));
        TProbe512 probe;
        probe.Initialize();
        const TBytes head = Mod251(c.Buffered);
        probe.TransformBytes(head);
        // Fewer than 128 bytes never fill a block, so all of them must still be buffered when the
        // count is replaced.
        ASSERT_EQ(probe.BufferPos(), static_cast<int32_t>(c.Buffered));
        probe.SetProcessedBytesCount(c.Count);
        // Reset so that only the blocks written during finalisation are counted.
        probe.BlocksSeen = 0;
        probe.TransformFinal();
        EXPECT_EQ(probe.BlocksSeen, c.Blocks);
        const uint8_t* block = probe.LastBlock.data();
        // In a 128-byte block, bytes 112..119 hold the high word of the bit count and bytes
        // 120..127 hold the low word.
        EXPECT_EQ(BigEndian64(block + 112), c.High);
        EXPECT_EQ(BigEndian64(block + 120), c.Low);
        // Everything between the message (or the 0x80 marker) and the length is zero.
        const size_t padStart = c.Blocks == 1 ? c.Buffered : 0;
        if (c.Blocks == 1) {
            EXPECT_TRUE(std::equal(head.begin(), head.end(), block));
            EXPECT_EQ(block[padStart], 0x80);
        }
        for (size_t i = padStart + (c.Blocks == 1 ? 1 : 0); i < 112; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
    }
}

TEST(SHA2, LengthField64BitCountsBits)
{
    struct TCase {
        size_t Buffered;
        uint64_t Count;
        uint64_t Bits;
    };
    // Count mod 64 equals Buffered; 2^29 + 3 bytes is 2^32 + 24 bits, 2^60 + 60 bytes is 2^63 +
    // 480, and 2^61 + 7 bytes is 2^64 + 56 bits, which keeps only 56 in 64 bits.
    const TCase cases[] = {
        {3, (uint64_t(1) << 29) + 3, (uint64_t(1) << 32) + 24}, // past 32 bits
        {60, (uint64_t(1) << 60) + 60, (uint64_t(1) << 63) + 480},
        {7, (uint64_t(1) << 61) + 7, 56}, // bits beyond 2^64 are not representable here
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.Count));
        TProbe256 probe;
        probe.Initialize();
        probe.TransformBytes(Mod251(c.Buffered));
        probe.SetProcessedBytesCount(c.Count);
        probe.TransformFinal();
        // The 64-bit length occupies bytes 56..63 of the last 64-byte block; with 60 bytes
        // buffered that is the second padding block.
        EXPECT_EQ(BigEndian64(probe.LastBlock.data() + 56), c.Bits);
    }
}

// The two SHA-256 compressions agree on many blocks at once, whichever of them
// the dispatch picked for this run.
TEST(SHA2, Sha256ExtensionsMatchPortable)
{
    // Skipped when the CPU lacks SHA instructions, so ShaNi is never called where it cannot run.
    if (!TCpuFeatures::HasSHA()) GTEST_SKIP() << "no SHA extensions here";
    std::mt19937 rng(7);
    TBytes data(64 * 37);
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
    for (size_t blocks : {1, 2, 3, 37}) {
        uint32_t portable[8], shaNi[8];
        // Both state arrays start from the same random words, so any difference comes only from
        // the two compression functions, which are called directly rather than through dispatch.
        for (int i = 0; i < 8; ++i) portable[i] = shaNi[i] = static_cast<uint32_t>(rng());
        SHA256Compress::Portable(portable, data.data(), blocks);
        SHA256Compress::ShaNi(shaNi, data.data(), blocks);
        EXPECT_TRUE(std::equal(portable, portable + 8, shaNi)) << blocks << " blocks";
    }
}

// The SHA-512 compressions agree for every block count: the one-block-at-a-time
// vector path below 16 blocks, the four-lane one around and past its group
// size of four.
TEST(SHA2, Sha512Avx2MatchesPortable)
{
    // __builtin_cpu_supports is a GCC/Clang builtin; both AVX2 and BMI2 must be present before
    // Avx2 is called.
    if (!TCpuFeatures::HasAVX2() || !__builtin_cpu_supports("bmi2")) GTEST_SKIP() << "no AVX2 / BMI2 here";
    std::mt19937 rng(11);
    // The 3 extra bytes let 41 blocks still fit after a start offset of up to 3.
    TBytes data(128 * 41 + 3);
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
    // A count of zero is included; both functions must then leave the state words unchanged.
    for (size_t blocks = 0; blocks <= 41; ++blocks) {
        uint64_t portable[8], avx2[8];
        for (int i = 0; i < 8; ++i) portable[i] = avx2[i] = (uint64_t(rng()) << 32) | rng();
        // The start offset cycles through 0 to 3, so most calls read blocks that are not 8-byte
        // aligned.
        const uint8_t* start = data.data() + blocks % 4; // unaligned too
        SHA512Compress::Portable(portable, start, blocks);
        SHA512Compress::Avx2(avx2, start, blocks);
        EXPECT_TRUE(std::equal(portable, portable + 8, avx2)) << blocks << " blocks";
    }
}
