// xxHash32 and xxHash64: published values and libxxhash as an oracle on
// random lengths, seeds and splits.
#include "checksum/HlpXXHash32.h"
#include "checksum/HlpXXHash64.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// Used both as a seed in the sanity cases and as the generator's starting value in SanityBuffer.
constexpr uint32_t kPrime32 = 2654435761U;

// The sanity-test buffer of xxHash's xxhsum: byte i is the top byte of
// PRIME32 * PRIME64^i (modulo 2^64).
TBytes SanityBuffer(size_t ALength)
{
    TBytes b(ALength);
    // Unsigned 64-bit multiplication wraps, which gives the modulo 2^64 the comment above
    // describes. The top byte is taken before each multiply, so byte 0 is the top byte of kPrime32
    // itself, which is 0.
    uint64_t gen = kPrime32;
    for (auto& byte : b) {
        byte = static_cast<uint8_t>(gen >> 56);
        gen *= 11400714785074694797ULL;
    }
    return b;
}

TBytes SeedBytes(uint64_t ASeed, size_t ASize)
{
    TBytes b(ASize);
    // Writes the seed least significant byte first, cut to ASize bytes. With a 4-byte key only the
    // low 32 bits survive, which is why the XXH32 oracle is given static_cast<uint32_t>(seed).
    for (size_t i = 0; i < ASize; ++i) b[i] = static_cast<uint8_t>(ASeed >> (8 * i));
    return b;
}

// Our digest of AData with ASeed, set through SetKey as its little-endian bytes.
IHashResultPtr Ours(const char* ACreate, uint64_t ASeed, const TBytes& AData)
{
    // A fresh object per call, so no key or state carries from one case to the next.
    auto h = std::dynamic_pointer_cast<IHashWithKey>(THashFactory::Find(ACreate)());
    h->SetKey(SeedBytes(ASeed, static_cast<size_t>(h->GetKeyLength().GetValue())));
    return h->ComputeBytes(AData);
}

} // namespace

TEST(XXHash, PublishedValues)
{
    struct TCase {
        const char* Create;
        uint64_t Seed;
        size_t Length; // of the sanity buffer
        const char* Digest;
    };
    // xxHash's sanity test (xxhsum, "BMK_sanityCheck"), canonical form; the
    // seed-1 empty values from xxHash's documentation examples.
    const TCase cases[] = {
        {"CreateXXHash32", 0, 0, "02CC5D05"},           {"CreateXXHash32", kPrime32, 0, "36B78AE7"},
        {"CreateXXHash32", 0, 1, "CF65B03E"},           {"CreateXXHash32", kPrime32, 1, "B4545AA4"},
        {"CreateXXHash32", 0, 14, "1208E7E2"},          {"CreateXXHash32", kPrime32, 14, "6AF1D1FE"},
        {"CreateXXHash32", 0, 222, "5BD11DBD"},         {"CreateXXHash32", kPrime32, 222, "58803C5F"},
        {"CreateXXHash32", 1, 0, "0B2CB792"},
        {"CreateXXHash64", 0, 0, "EF46DB3751D8E999"},   {"CreateXXHash64", kPrime32, 0, "AC75FDA2929B17EF"},
        {"CreateXXHash64", 0, 1, "E934A84ADB052768"},   {"CreateXXHash64", kPrime32, 1, "5014607643A9B4C3"},
        {"CreateXXHash64", 0, 4, "9136A0DCA57457EE"},
        {"CreateXXHash64", 0, 14, "8282DCC4994E35C8"},  {"CreateXXHash64", kPrime32, 14, "C3BD6BF63DEB6DF0"},
        {"CreateXXHash64", 0, 222, "B641AE8CB691C174"}, {"CreateXXHash64", kPrime32, 222, "20CB8AB7AE10C14A"},
        {"CreateXXHash64", 1, 0, "D5AFBA1336A3BE4B"},
    };
    // Length 0 gives the empty message, so the seed-0, seed-kPrime32 and seed-1 empty digests are
    // checked against their published values.
    for (const auto& c : cases)
        EXPECT_EQ(Ours(c.Create, c.Seed, SanityBuffer(c.Length))->ToString(), c.Digest) << c.Create << " seed " << c.Seed
                                                                            << " length " << c.Length;
}

TEST(XXHash, EveryLengthAroundTheStripes)
{
    // Up to three stripes of XXH64 covers the seed path (below 16 / 32
    // bytes), exact stripes, and each tail shape.
    const TBytes data = SanityBuffer(100);
    // Zero, one, a seed filling only the low 32 bits, and one using all 64 bits, whose high half
    // XXH32 never sees.
    for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{0xFFFFFFFF}, uint64_t{0x9E3779B97F4A7C15}}) {
        for (size_t n = 0; n <= 100; ++n) {
            // The prefix of the same buffer, so lengths 0 to 100 walk through each tail shape in
            // turn.
            const TBytes msg(data.begin(), data.begin() + static_cast<ptrdiff_t>(n));
            ASSERT_EQ(Ours("CreateXXHash32", seed, msg)->GetUInt32(), XXH32(msg.data(), n, static_cast<uint32_t>(seed)))
                << "length " << n;
            ASSERT_EQ(Ours("CreateXXHash64", seed, msg)->GetUInt64(), XXH64(msg.data(), n, seed))
                << "length " << n;
        }
    }
}

TEST(XXHash, MatchesLibxxhashOnRandomSeedsLengthsAndSplits)
{
    std::mt19937_64 rng(0x0801);
    TXXHash32 h32;
    TXXHash64 h64;
    for (int round = 0; round < 3000; ++round) {
        const uint64_t seed = rng();
        // 2500 rounds of up to 199 bytes, then 500 of up to 29999 for long runs of stripes.
        TBytes data(rng() % (round < 2500 ? 200 : 30000));
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        // One 64-bit seed feeds both objects, cut to 4 and 8 key bytes.
        h32.SetKey(SeedBytes(seed, 4));
        h64.SetKey(SeedBytes(seed, 8));
        h32.Initialize();
        h64.Initialize();
        for (size_t at = 0; at < data.size();) {
            // Pieces of 0 to 69 bytes, clipped to the remainder, so partial stripes are carried
            // across calls for both algorithms at once.
            const auto n = static_cast<int32_t>(std::min<size_t>(rng() % 70, data.size() - at));
            h32.TransformBytes(data, static_cast<int32_t>(at), n);
            h64.TransformBytes(data, static_cast<int32_t>(at), n);
            at += static_cast<size_t>(n);
        }
        ASSERT_EQ(h32.TransformFinal()->GetUInt32(), XXH32(data.data(), data.size(), static_cast<uint32_t>(seed)))
            << "round " << round;
        ASSERT_EQ(h64.TransformFinal()->GetUInt64(), XXH64(data.data(), data.size(), seed)) << "round " << round;
    }
}

TEST(XXHash, SeedOneFromKeyBytes)
{
    // 01 00 00 00 is seed 1, least significant byte first.
    TXXHash32 h;
    h.SetKey({1, 0, 0, 0});
    const TBytes msg = Bytes("xxHash seed one");
    EXPECT_EQ(h.ComputeBytes(msg)->GetUInt32(), XXH32(msg.data(), msg.size(), 1));
    // The empty message with seed 1 must give the published seed-1 value from PublishedValues.
    EXPECT_EQ(h.ComputeBytes({})->ToString(), "0B2CB792");
}
