// MurmurHash3 x86_128 / x64_128 and MurmurHash64A: the worked values, and
// SMHasher's verification codes, which cover every length from 0 to 255
// with a different seed each.
#include "checksum/HlpMurmur2_64.h"
#include "checksum/HlpMurmurHash3_x64_128.h"
#include "checksum/HlpMurmurHash3_x86_128.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// Our digest in the published code's byte order: each AWord-byte group of
// ours is most significant byte first, the reference's least significant
// first.
TBytes ReferenceOrder(TBytes ADigest, size_t AWord)
{
    for (size_t i = 0; i < ADigest.size(); i += AWord)
        std::reverse(ADigest.begin() + static_cast<ptrdiff_t>(i), ADigest.begin() + static_cast<ptrdiff_t>(i + AWord));
    return ADigest;
}

TBytes SeedKey(uint32_t ASeed, size_t AKeyLength)
{
    TBytes key(AKeyLength, 0);
    for (size_t i = 0; i < 4; ++i) key[i] = static_cast<uint8_t>(ASeed >> (8 * i));
    return key;
}

// SMHasher's VerificationTest: hash bytes 0..i-1 with seed 256 - i for i in
// 0..255, concatenate the outputs (published byte order), hash that with
// seed 0 and read the first 4 bytes little-endian. AEmptyWithSeed256, when
// given, stands in for the empty message with seed 256 (published byte
// order), for an algorithm whose empty message ignores its seed.
uint32_t Verification(const char* ACreate, size_t AWord, const TBytes& AEmptyWithSeed256 = {})
{
    auto h = std::dynamic_pointer_cast<IHashWithKey>(THashFactory::Find(ACreate)());
    const auto keyLength = static_cast<size_t>(h->GetKeyLength().GetValue());
    TBytes key(256), hashes;
    for (size_t i = 0; i < 256; ++i) {
        key[i] = static_cast<uint8_t>(i);
        h->SetKey(SeedKey(static_cast<uint32_t>(256 - i), keyLength));
        TBytes out = ReferenceOrder(h->ComputeBytes(TBytes(key.begin(), key.begin() + static_cast<ptrdiff_t>(i)))->GetBytes(), AWord);
        if (i == 0 && !AEmptyWithSeed256.empty()) out = AEmptyWithSeed256;
        hashes.insert(hashes.end(), out.begin(), out.end());
    }
    h->SetKey({});
    const TBytes final = ReferenceOrder(h->ComputeBytes(hashes)->GetBytes(), AWord);
    return uint32_t{final[0]} | uint32_t{final[1]} << 8 | uint32_t{final[2]} << 16 | uint32_t{final[3]} << 24;
}

} // namespace

TEST(Murmur, WorkedValues)
{
    struct TCase {
        const char* Create;
        TBytes Input;
        const char* Digest;
        const char* Source;
    };
    const TCase cases[] = {
        {"CreateMurmurHash3_x86_128", {}, "00000000000000000000000000000000", "empty, seed 0"},
        {"CreateMurmurHash3_x64_128", {}, "00000000000000000000000000000000", "empty, seed 0"},
        {"CreateMurmur2_64", {}, "0000000000000000", "empty, seed 0"},
        // MurmurHash3 of "abc", seed 0: the published output D1 C6 CD 75 and
        // three times A5 06 B0 A2 (x86_128), 67 78 AD 3F 3F 3F 96 B4 52 2D CA
        // 26 41 74 A2 3B (x64_128), each word written most significant first.
        {"CreateMurmurHash3_x86_128", Bytes("abc"), "75CDC6D1A2B006A5A2B006A5A2B006A5", "published, word order"},
        {"CreateMurmurHash3_x64_128", Bytes("abc"), "B4963F3F3FAD78673BA2744126CA2D52", "published, word order"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THashFactory::Find(c.Create)()->ComputeBytes(c.Input)->ToString(), c.Digest) << c.Create << " " << c.Source;
}

TEST(Murmur, SMHasherVerificationCodes)
{
    // SMHasher (main.cpp, the hash list's verification values).
    EXPECT_EQ(Verification("CreateMurmurHash3_x86_128", 4), 0xB3ECE62Au);
    EXPECT_EQ(Verification("CreateMurmurHash3_x64_128", 8), 0x6384BA69u);

    // The published MurmurHash64A mixes the seed into the empty message,
    // where ours gives 0: h = 256, then the final mix.
    constexpr uint64_t m = 0xC6A4A7935BD1E995;
    uint64_t h = 256;
    h ^= h >> 47;
    h *= m;
    h ^= h >> 47;
    TBytes empty(8);
    for (size_t i = 0; i < 8; ++i) empty[i] = static_cast<uint8_t>(h >> (8 * i));
    EXPECT_EQ(Verification("CreateMurmur2_64", 8, empty), 0x1F0D3804u);
}

TEST(Murmur, Murmur2_64EmptyMessageIsZeroForEveryKey)
{
    TMurmur2_64 h;
    for (uint64_t seed : {uint64_t{0}, uint64_t{1}, ~uint64_t{0}}) {
        TBytes key(8);
        for (size_t i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(seed >> (8 * i));
        h.SetKey(key);
        EXPECT_EQ(h.ComputeBytes({})->ToString(), "0000000000000000");
        h.Initialize();
        h.TransformBytes(TBytes{});
        EXPECT_EQ(h.TransformFinal()->ToString(), "0000000000000000");
        EXPECT_NE(h.ComputeBytes({0})->ToString(), "0000000000000000");
    }
}
