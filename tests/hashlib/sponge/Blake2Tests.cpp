// BLAKE2b and BLAKE2s: RFC 7693's examples, the reference suite's keyed
// vectors, and libb2 (the BLAKE2 authors' library) and OpenSSL as oracles for
// every digest size, key, salt, personalisation and tree parameter, on
// random lengths and splits.
#include "core/HlpCpuFeatures.h"
#include "factory/HlpHashFactory.h"
#include "Blake2Support.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

using namespace HashLib;
using namespace testutil;
using namespace blake2test;

namespace {

// Empty fixture: every TYPED_TEST below runs once with TB and once with TS, taking that variant's
// constants and Libb2.
template <typename T>
class Blake2 : public ::testing::Test {};
using TVariants = ::testing::Types<TB, TS>;
TYPED_TEST_SUITE(Blake2, TVariants);

// Byte i is i, wrapping after 255, so Range(64) is the key 00..3f.
TBytes Range(size_t ALength)
{
    TBytes b(ALength);
    for (size_t i = 0; i < ALength; ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}

// Keeps the low byte of each draw, so a fixed seed repeats the same bytes and a failing round can
// be rerun.
TBytes RandomBytes(std::mt19937& ARng, size_t ALength)
{
    TBytes b(ALength);
    for (uint8_t& x : b) x = static_cast<uint8_t>(ARng());
    return b;
}

/// AData through AHash in random pieces.
TBytes FeedInPieces(IHash& AHash, const TBytes& AData, std::mt19937& ARng, size_t AMaxPiece)
{
    AHash.Initialize();
    size_t at = 0;
    while (at < AData.size()) {
        // Each piece is drawn from 0..AMaxPiece and capped by what is left, so both empty pieces
        // and pieces spanning several blocks occur. With 10 bytes left and a draw of 37, the piece
        // is 10.
        const size_t piece = std::min(AData.size() - at, static_cast<size_t>(ARng() % (AMaxPiece + 1)));
        AHash.TransformBytes(AData, static_cast<int32_t>(at), static_cast<int32_t>(piece));
        at += piece;
    }
    return AHash.TransformFinal()->GetBytes();
}

// One known answer: a factory, the message, the lowercase hex digest, and the source that is
// printed on failure.
struct TVector {
    IHashPtr (*Create)();
    TBytes Message;
    const char* Digest;
    const char* Source;
};

IHashPtr KeyedBlake2B()
{
    auto config = std::make_shared<TBlake2BConfig>(64);
    config->SetKey(Range(64));
    return THashFactory::CreateBlake2B(config);
}

IHashPtr KeyedBlake2S()
{
    auto config = std::make_shared<TBlake2SConfig>(32);
    config->SetKey(Range(32));
    return THashFactory::CreateBlake2S(config);
}

// RFC 7693 Appendices A and B; the reference suite's blake2b-kat.txt and
// blake2s-kat.txt (key 00..3f / 00..1f, message 00..n-1), first and last.
const TVector kVectors[] = {
    {&THashFactory::CreateBlake2B_512, Bytes("abc"), "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923", "RFC 7693 Appendix A"},
    {&THashFactory::CreateBlake2S_256, Bytes("abc"), "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982", "RFC 7693 Appendix B"},
    {&THashFactory::CreateBlake2B_512, {}, "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b1448b755d56f701afe9be2ce", "BLAKE2 reference, blake2b empty"},
    {&THashFactory::CreateBlake2S_256, {}, "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9", "BLAKE2 reference, blake2s empty"},
    {&KeyedBlake2B, {}, "10ebb67700b1868efb4417987acf4690ae9d972fb7a590c2f02871799aaa4786b5e996e8f0f4eb981fc214b005f42d2ff4233499391653df7aefcbc13fc51568", "blake2b-kat.txt, n = 0"},
    {&KeyedBlake2B, Range(255), "142709d62e28fcccd0af97fad0f8465b971e82201dc51070faa0372aa43e92484be1c1e73ba10906d5d1853db6a4106e0a7bf9800d373d6dee2d46d62ef2a461", "blake2b-kat.txt, n = 255"},
    {&KeyedBlake2S, {}, "48a8997da407876b3d79c0d92325ad3b89cbb754d86ab71aee047ad345fd2c49", "blake2s-kat.txt, n = 0"},
    {&KeyedBlake2S, Range(255), "3fb735061abc519dfe979e54c1ee5bfad0a9d858b3315bad34bde999efd724dd", "blake2s-kat.txt, n = 255"},
};

} // namespace

TEST(Blake2Vectors, PublishedValues)
{
    for (const TVector& v : kVectors) {
        auto h = v.Create();
        // Lower lets the library's hex string be compared with the lowercase vectors.
        EXPECT_EQ(Lower(h->ComputeBytes(v.Message)->ToString()), v.Digest) << v.Source;
        // The same object is reinitialised and fed one byte per call. This checks the input
        // buffering and also checks reuse after ComputeBytes.
        h->Initialize();
        for (uint8_t b : v.Message) h->TransformUntyped(&b, 1);
        EXPECT_EQ(Lower(h->TransformFinal()->ToString()), v.Digest) << v.Source << ", byte by byte";
    }
}

// The whole keyed suite, n = 0..255: the reference code (libb2) computes the
// file's values.
TYPED_TEST(Blake2, ReferenceKeyedSuite)
{
    TParams p;
    p.HashSize = TypeParam::MaxHash;
    p.Key = Range(TypeParam::MaxHash);
    // No tree config is given. libb2 gets the TParams defaults (fan-out 1, depth 1), and the
    // library is expected to match them on its own.
    auto h = Ours<TypeParam>(p, false);
    for (size_t n = 0; n < 256; ++n) {
        const TBytes msg = Range(n);
        // One object is reused for all 256 messages.
        ASSERT_EQ(h->ComputeBytes(msg)->GetBytes(), TypeParam::Libb2(p, msg)) << "n " << n;
    }
}

TYPED_TEST(Blake2, EveryDigestSizeKeyedAndUnkeyed)
{
    std::mt19937 rng(7693);
    for (size_t size = 1; size <= TypeParam::MaxHash; ++size)
        for (size_t keyLength : {size_t{0}, size_t{1}, size, TypeParam::MaxHash}) {
            TParams p;
            p.HashSize = size;
            p.Key = RandomBytes(rng, keyLength);
            auto h = Ours<TypeParam>(p, false);
            EXPECT_EQ(h->GetHashSize(), static_cast<int32_t>(size));
            // The name carries the size in bits: a 20-byte digest is TBlake2B_160 or TBlake2S_160.
            EXPECT_EQ(h->GetName(), std::string(TypeParam::Name) + "_" + std::to_string(8 * size));
            // Empty, short, exactly one block, one byte past it, and several blocks plus a tail.
            for (size_t length : {size_t{0}, size_t{3}, TypeParam::Block, TypeParam::Block + 1, 3 * TypeParam::Block + 5}) {
                const TBytes msg = RandomBytes(rng, length);
                ASSERT_EQ(h->ComputeBytes(msg)->GetBytes(), TypeParam::Libb2(p, msg))
                    << "size " << size << " key " << keyLength << " length " << length;
            }
        }
}

// Salt, personalisation and every tree parameter, random lengths and splits.
TYPED_TEST(Blake2, RandomParametersLengthsAndSplitsMatchLibb2)
{
    std::mt19937 rng(2012);
    const size_t block = TypeParam::Block;
    for (int round = 0; round < 1500; ++round) {
        TParams p;
        p.HashSize = 1 + rng() % TypeParam::MaxHash;
        // One draw in three gives no key. The rest take 0..MaxHash bytes, so an empty key can also
        // come from the second draw.
        p.Key = RandomBytes(rng, rng() % 3 == 0 ? 0 : rng() % (TypeParam::MaxHash + 1));
        if (rng() % 2) p.Salt = RandomBytes(rng, TypeParam::SaltLength);
        if (rng() % 2) p.Personalisation = RandomBytes(rng, TypeParam::SaltLength);
        if (rng() % 2) {
            // The tree fields are drawn across their whole ranges, with MaxDepth kept in 1..255
            // and InnerHashSize in 0..MaxHash.
            p.FanOut = static_cast<uint8_t>(rng());
            p.MaxDepth = static_cast<uint8_t>(1 + rng() % 255);
            p.NodeDepth = static_cast<uint8_t>(rng());
            p.InnerHashSize = static_cast<uint8_t>(rng() % (TypeParam::MaxHash + 1));
            p.LeafSize = static_cast<uint32_t>(rng());
            // For BLAKE2s the offset is cut to 48 bits, the width a BLAKE2s parameter block gives
            // it; BLAKE2b keeps all 64 bits.
            p.NodeOffset = (uint64_t{rng()} << 32 | rng()) >> (TypeParam::MaxHash == 32 ? 16 : 0);
            p.IsLastNode = rng() % 2;
        }
        const TBytes msg = RandomBytes(rng, rng() % (6 * block));
        // A tree config is always built here, even in rounds where the tree fields keep their
        // defaults.
        auto h = Ours<TypeParam>(p);
        // Pieces of up to two blocks plus one cross block edges at random points.
        ASSERT_EQ(FeedInPieces(*h, msg, rng, 2 * block + 1), TypeParam::Libb2(p, msg))
            << "round " << round << " size " << p.HashSize << " key " << p.Key.size() << " length " << msg.size();
    }
}

// Through the factory, against OpenSSL's BLAKE2b-512 and BLAKE2s-256.
TYPED_TEST(Blake2, FactoryMatchesOpenSsl)
{
    const bool isB = TypeParam::MaxHash == 64;
    const EVP_MD* md = isB ? EVP_blake2b512() : EVP_blake2s256();
    std::mt19937 rng(202);
    for (int round = 0; round < 1000; ++round) {
        // The first 500 rounds stay under four blocks; the rest go up to 20000 bytes.
        const TBytes msg = RandomBytes(rng, round < 500 ? rng() % (4 * TypeParam::Block) : rng() % 20000);
        auto h = isB ? THashFactory::CreateBlake2B_512() : THashFactory::CreateBlake2S_256();
        uint8_t expected[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // EVP_Digest returns 1 on success and sets length to the digest size, 64 or 32.
        ASSERT_EQ(EVP_Digest(msg.data(), msg.size(), expected, &length, md, nullptr), 1);
        ASSERT_EQ(FeedInPieces(*h, msg, rng, 3 * TypeParam::Block), TBytes(expected, expected + length))
            << "length " << msg.size();
    }
}

// Exactly one block is kept back and compressed as the final block; one
// more byte makes it a full, non-final block (counter one block) and puts
// the byte in the final block.
TYPED_TEST(Blake2, BlockBoundariesAndTheKeyBlock)
{
    const size_t block = TypeParam::Block;
    for (size_t keyLength : {size_t{0}, TypeParam::MaxHash}) {
        TParams p;
        p.HashSize = TypeParam::MaxHash;
        p.Key = Range(keyLength);
        auto h = Ours<TypeParam>(p, false);
        // Lengths on and around one and two blocks. The expected digest is computed once per
        // length and reused for every cut.
        for (size_t length : {size_t{0}, size_t{1}, block - 1, block, block + 1, 2 * block, 2 * block + 1}) {
            const TBytes msg = Mod251(length);
            const TBytes expected = TypeParam::Libb2(p, msg);
            for (size_t cut : {size_t{0}, size_t{1}, block - 1, block, block + 1}) {
                // Cuts past the end of the message are skipped.
                if (cut > length) continue;
                h->Initialize();
                // With length = block and cut = block, the first call delivers a whole block that
                // must stay buffered, because it turns out to be the final one.
                h->TransformBytes(msg, 0, static_cast<int32_t>(cut));
                h->TransformBytes(msg, static_cast<int32_t>(cut), static_cast<int32_t>(length - cut));
                ASSERT_EQ(h->TransformFinal()->GetBytes(), expected)
                    << "key " << keyLength << " length " << length << " cut " << cut;
            }
        }
    }
}

// The counter's carry into its high word, on every compression function
// this processor has: the counter starts one block below the carry, as after
// 2^32 - block bytes (BLAKE2s) or 2^64 - block bytes (BLAKE2b).
TYPED_TEST(Blake2, CounterCarriesIntoTheHighWord)
{
    using TWord = typename TypeParam::TWord;
    const size_t block = TypeParam::Block;
    // Unsigned wrap gives 2^w - block: 0xFFFFFFC0 for BLAKE2s and 0xFFFFFFFFFFFFFF80 for BLAKE2b.
    const TWord start = static_cast<TWord>(0) - static_cast<TWord>(block);
    // One full block, which reaches the carry, then one byte for the final block.
    const TBytes msg = Mod251(block + 1);
    TParams p;
    p.HashSize = TypeParam::MaxHash;
    const TBytes expected = TypeParam::Libb2(p, msg, start);

    using TFunction = void (*)(TWord*, TWord&, TWord&, const uint8_t*, size_t, TWord, TWord, TWord);
    std::vector<std::pair<const char*, TFunction>> paths;
    if constexpr (TypeParam::MaxHash == 64) {
        paths.push_back({"portable", &Blake2BCompress::Portable});
        if (TCpuFeatures::HasAVX2()) paths.push_back({"avx2", &Blake2BCompress::Avx2});
        if (TCpuFeatures::HasAVX512()) paths.push_back({"avx512", &Blake2BCompress::Avx512});
    } else {
        paths.push_back({"portable", &Blake2SCompress::Portable});
        if (TCpuFeatures::HasSSE41()) paths.push_back({"sse41", &Blake2SCompress::Sse41});
        if (TCpuFeatures::HasAVX512()) paths.push_back({"avx512", &Blake2SCompress::Avx512});
    }
    for (const auto& [name, compress] : paths) {
        auto config = std::make_shared<typename TypeParam::TConfig>(static_cast<int32_t>(TypeParam::MaxHash));
        std::shared_ptr<typename TypeParam::ITreeConfig> tree;
        // The starting state is the IV XORed with the parameter block of a default config with no
        // tree, as BLAKE2 initialisation does.
        const auto parameters = TypeParam::TParamsOf::BuildParameterBlock(*config, tree);
        TWord state[8];
        for (size_t i = 0; i < 8; ++i) {
            if constexpr (TypeParam::MaxHash == 64)
                state[i] = Blake2BCompress::IV[i] ^ parameters[i];
            else
                state[i] = Blake2SCompress::IV[i] ^ parameters[i];
        }
        TWord t0 = start, t1 = 0;
        // One block, with the sixth argument, the counter step per block, set to a block. For
        // BLAKE2s, 0xFFFFFFC0 + 64 = 2^32, so t0 wraps to 0 and the carry makes t1 equal 1.
        compress(state, t0, t1, msg.data(), 1, static_cast<TWord>(block), 0, 0);
        EXPECT_EQ(t0, 0u) << name;
        EXPECT_EQ(t1, 1u) << name;
        std::vector<uint8_t> last(block, 0);
        last[0] = msg[block];
        // The leftover byte, zero-padded to a block and counted as 1 byte, with the seventh
        // argument all ones; the result must equal libb2's finished digest.
        compress(state, t0, t1, last.data(), 1, 1, static_cast<TWord>(~TWord{0}), 0);
        TBytes digest(8 * sizeof(TWord));
        std::memcpy(digest.data(), state, digest.size()); // little-endian host
        EXPECT_EQ(digest, expected) << name;
    }
}

// Every compression function this processor has agrees with the portable
// one on many blocks at once.
TYPED_TEST(Blake2, EveryPathAgreesOnLongInput)
{
    using TWord = typename TypeParam::TWord;
    using TFunction = void (*)(TWord*, TWord&, TWord&, const uint8_t*, size_t, TWord, TWord, TWord);
    std::vector<TFunction> paths;
    if constexpr (TypeParam::MaxHash == 64) {
        paths = {&Blake2BCompress::Portable};
        if (TCpuFeatures::HasAVX2()) paths.push_back(&Blake2BCompress::Avx2);
        if (TCpuFeatures::HasAVX512()) paths.push_back(&Blake2BCompress::Avx512);
    } else {
        paths = {&Blake2SCompress::Portable};
        if (TCpuFeatures::HasSSE41()) paths.push_back(&Blake2SCompress::Sse41);
        if (TCpuFeatures::HasAVX512()) paths.push_back(&Blake2SCompress::Avx512);
    }
    std::mt19937 rng(99);
    // 64 blocks, all handed to each path in a single call.
    const TBytes data = RandomBytes(rng, 64 * TypeParam::Block);
    TWord reference[8] = {};
    for (size_t p = 0; p < paths.size(); ++p) {
        TWord state[8];
        // Every path starts from the same fixed, nonzero state.
        for (size_t i = 0; i < 8; ++i) state[i] = static_cast<TWord>(0x0123456789ABCDEFull * (i + 1));
        TWord t0 = 5, t1 = 0;
        // The counter starts at 5 and steps by a block. Here the seventh argument is 0 and the
        // eighth is all ones, the reverse of the carry test's final call.
        paths[p](state, t0, t1, data.data(), 64, static_cast<TWord>(TypeParam::Block), 0, static_cast<TWord>(~TWord{0}));
        // The first path is always the portable one, and it serves as the reference.
        if (p == 0)
            std::memcpy(reference, state, sizeof(state));
        else
            EXPECT_EQ(std::memcmp(reference, state, sizeof(state)), 0) << "path " << p;
    }
}
