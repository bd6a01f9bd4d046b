// Panama: the designers' published vectors, the padding at the block
// boundary, and Crypto++'s Panama in its little-endian form (the published
// one) as an independent oracle on random lengths and splits.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include "factory/HlpHashFactory.h"
#include "permutation/HlpPanama.h"
#include "BlockHashChecks.h"
#include "TestUtil.h"

#include <cryptopp/panama.h>
#include <gtest/gtest.h>

#include <random>

using namespace HashLib;
using namespace testutil;

namespace {

std::string CryptoppHex(const uint8_t* AData, size_t ALength)
{
    CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian> hash;
    TBytes out(32);
    hash.CalculateDigest(out.data(), AData, ALength);
    return Hex(out);
}

std::string Ours(const TBytes& AData) { return Lower(THashFactory::CreatePanama()->ComputeBytes(AData)->ToString()); }

struct TVector {
    std::string Text;
    size_t Repeat; // the message is Text this many times
    const char* Digest;
};

// The Panama hash test vectors of the designers (Daemen and Clapp), as
// listed with sphlib and Crypto++.
const TVector kVectors[] = {
    {"", 1, "aa0cc954d757d7ac7779ca3342334ca471abd47d5952ac91ed837ecd5b16922b"},
    {"T", 1, "049d698307d8541f22870dfa0a551099d3d02bc6d57c610a06a4585ed8d35ff8"},
    {"The quick brown fox jumps over the lazy dog", 1,
     "5f5ca355b90ac622b0aa7e654ef5f27e9e75111415b48b8afe3add1c6b89cba1"},
    {"a", 1000000, "af9c66fb6058e2232a5dfba063ee14b0f86f0e334e165812559435464dd9bb60"},
};

} // namespace

TEST(Panama, PublishedVectors)
{
    std::mt19937 rng(1998);
    auto h = THashFactory::CreatePanama();
    for (const TVector& v : kVectors) {
        TBytes msg;
        for (size_t i = 0; i < v.Repeat; ++i) msg.insert(msg.end(), v.Text.begin(), v.Text.end());
        EXPECT_EQ(Ours(msg), v.Digest) << v.Text.substr(0, 20) << " x " << v.Repeat;
        EXPECT_EQ(DigestInRandomPieces(*h, msg, 0, msg.size(), rng), v.Digest) << v.Text.substr(0, 20);
    }
}

TEST(Panama, PaddingAroundTheBlockBoundary)
{
    // 31 bytes take the single padding byte 0x01; 32 bytes a whole block
    // 01 00 .. 00; the empty message is that block alone.
    const TBytes data = RandomBytes(200, 5);
    for (size_t length : {0, 1, 30, 31, 32, 33, 63, 64, 65, 95, 96, 97, 200}) {
        const TBytes msg(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Ours(msg), CryptoppHex(msg.data(), msg.size())) << "length " << length;
    }
}

TEST(Panama, RandomLengthsAndSplitsMatchCryptopp)
{
    std::mt19937 rng(20060824);
    const TBytes data = RandomBytes(2100, 31);
    auto h = THashFactory::CreatePanama();
    for (int round = 0; round < 3000; ++round) {
        const size_t length = rng() % 2001;
        const size_t offset = rng() % 64;
        ASSERT_EQ(DigestInRandomPieces(*h, data, offset, length, rng), CryptoppHex(data.data() + offset, length))
            << "length " << length << " offset " << offset << " round " << round;
    }
}

TEST(Panama, CloneInTheMiddleOfAMessage)
{
    // The buffer's tap moves with every block: clone at several phases.
    const TBytes msg = RandomBytes(1500, 9);
    const std::string expected = CryptoppHex(msg.data(), msg.size());
    for (int32_t cut : {0, 17, 32, 45, 32 * 31 + 5, 32 * 33}) {
        auto source = THashFactory::CreatePanama();
        source->SetBufferSize(777);
        source->Initialize();
        source->TransformBytes(msg, 0, cut);
        auto copy = source->Clone();
        EXPECT_EQ(copy->GetBufferSize(), 777);
        copy->TransformBytes(msg, cut, 1500 - cut);
        EXPECT_EQ(Lower(copy->TransformFinal()->ToString()), expected) << "cut " << cut;
        source->TransformBytes(msg, cut, 1500 - cut);
        EXPECT_EQ(Lower(source->TransformFinal()->ToString()), expected) << "cut " << cut;
    }
}

TEST(Panama, NameSizesAndKinds) { ExpectCryptoBlockHash(THashFactory::CreatePanama(), "TPanama", 32, 32); }
