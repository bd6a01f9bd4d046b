// What the six keyed hashes share: key length, default key, SetKey's checks
// and timing, Clone with the key, and the Nullable key length.
#include "checksum/HlpSipHash.h"
#include "core/HlpNullable.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <type_traits>

using namespace HashLib;

using namespace testutil;

namespace {

// One row per keyed hash: its creator's name for Find, a typed creator that keeps the key
// interface, and the key length, name, digest size and default key it must report.
struct TKeyed {
    const char* Create;
    IHashWithKeyPtr (*Make)();
    int32_t KeyLength;
    const char* Name;
    int32_t HashSize;
    TBytes DefaultKey;
};

// Bytes 0 to ALength-1; SipHash's default key in the table is Range(16), the bytes 0 to 15.
TBytes Range(size_t ALength)
{
    TBytes b(ALength);
    for (size_t i = 0; i < ALength; ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}

const TKeyed kKeyed[] = {
    {"CreateXXHash32", &THashFactory::CreateXXHash32, 4, "TXXHash32", 4, TBytes(4, 0)},
    {"CreateXXHash64", &THashFactory::CreateXXHash64, 8, "TXXHash64", 8, TBytes(8, 0)},
    {"CreateMurmur2_64", &THashFactory::CreateMurmur2_64, 8, "TMurmur2_64", 8, TBytes(8, 0)},
    {"CreateMurmurHash3_x86_128", &THashFactory::CreateMurmurHash3_x86_128, 4, "TMurmurHash3_x86_128", 16, TBytes(4, 0)},
    {"CreateMurmurHash3_x64_128", &THashFactory::CreateMurmurHash3_x64_128, 4, "TMurmurHash3_x64_128", 16, TBytes(4, 0)},
    {"CreateSipHash2_4", &THashFactory::CreateSipHash2_4, 16, "TSipHash2_4", 8, Range(16)},
};

// Each byte has its low bit set, so a random key never matches a default key in the table, each of
// which has 0 as its first byte; the digest must then change.
TBytes RandomKey(std::mt19937_64& ARng, int32_t ALength)
{
    TBytes key(static_cast<size_t>(ALength));
    for (auto& b : key) b = static_cast<uint8_t>(ARng() | 1); // never all zero
    return key;
}

// A fresh instance per call gives a reference digest that no earlier state of the instance under
// test can affect.
std::string DigestWith(const TKeyed& AKeyed, const TBytes& AKey, const TBytes& AData)
{
    auto h = AKeyed.Make();
    h->SetKey(AKey);
    return h->ComputeBytes(AData)->ToString();
}

// The factory hands SipHash out through the keyed pointer type, and that type converts to the
// plain hash pointer, so one object serves both uses.
static_assert(std::is_same_v<decltype(THashFactory::CreateSipHash2_4()), IHashWithKeyPtr>);
static_assert(std::is_convertible_v<IHashWithKeyPtr, IHashPtr>);

} // namespace

TEST(KeyedHashes, LengthsDefaultsNamesAndKinds)
{
    for (const TKeyed& k : kKeyed) {
        auto h = k.Make();
        const Nullable<int32_t> length = h->GetKeyLength();
        EXPECT_TRUE(length.HasValue) << k.Create;
        EXPECT_EQ(length.GetValue(), k.KeyLength) << k.Create;
        EXPECT_EQ(h->GetKey(), k.DefaultKey) << k.Create;
        EXPECT_EQ(h->GetName(), k.Name);
        EXPECT_EQ(h->GetHashSize(), k.HashSize) << k.Create;
        // Each hash must also be a hash algorithm and one of the 32-, 64- or 128-bit result kinds.
        EXPECT_NE(std::dynamic_pointer_cast<IHashAlgorithm>(h), nullptr) << k.Create;
        const bool sized = std::dynamic_pointer_cast<IHash32>(h) || std::dynamic_pointer_cast<IHash64>(h) ||
                           std::dynamic_pointer_cast<IHash128>(h);
        EXPECT_TRUE(sized) << k.Create;
        // The factory's row hands out the same algorithm as IHash.
        EXPECT_EQ(THashFactory::Find(k.Create)()->ComputeBytes(Mod251(40))->ToString(),
                  h->ComputeBytes(Mod251(40))->ToString());
    }
}

TEST(KeyedHashes, SetKeyRoundTripsAndChangesTheDigest)
{
    std::mt19937_64 rng(107);
    const TBytes msg = Mod251(77);
    for (const TKeyed& k : kKeyed) {
        auto h = k.Make();
        const std::string byDefault = h->ComputeBytes(msg)->ToString();
        // Setting the default key explicitly must reproduce the digest of a never-keyed instance.
        EXPECT_EQ(DigestWith(k, k.DefaultKey, msg), byDefault) << k.Create;
        const TBytes key = RandomKey(rng, k.KeyLength);
        h->SetKey(key);
        EXPECT_EQ(h->GetKey(), key) << k.Create;
        EXPECT_NE(h->ComputeBytes(msg)->ToString(), byDefault) << k.Create;
        // GetKey hands out a copy.
        TBytes copy = h->GetKey();
        // Changing the copy must leave the stored key untouched.
        copy[0] ^= 0xFF;
        EXPECT_EQ(h->GetKey(), key) << k.Create;
        // An empty key brings the default back.
        h->SetKey({});
        EXPECT_EQ(h->GetKey(), k.DefaultKey) << k.Create;
        EXPECT_EQ(h->ComputeBytes(msg)->ToString(), byDefault) << k.Create;
    }
}

TEST(KeyedHashes, WrongKeyLengthsAreRefusedAndChangeNothing)
{
    std::mt19937_64 rng(1);
    const TBytes msg = Mod251(50);
    for (const TKeyed& k : kKeyed) {
        auto h = k.Make();
        const TBytes key = RandomKey(rng, k.KeyLength);
        h->SetKey(key);
        const std::string expected = h->ComputeBytes(msg)->ToString();
        h->Initialize();
        // 21 of the 50 bytes are fed before the bad keys; the other 29 follow, so a refused key
        // must leave both the key and the half-done message as they were.
        h->TransformBytes(msg, 0, 21); // a message in progress
        // For KeyLength 4 the bad lengths are 3, 5, 1 and 1000; no row has a key length of 1, so
        // each length is wrong for every row.
        for (size_t bad : {size_t(k.KeyLength - 1), size_t(k.KeyLength + 1), size_t{1}, size_t{1000}}) {
            try {
                h->SetKey(TBytes(bad, 0x33));
                ADD_FAILURE() << k.Create << " took a key of " << bad << " bytes";
            } catch (const EArgumentHashLibException& e) {
                // The refusal names the length required, e.g. "KeyLength Must Be Equal to 16" for
                // SipHash.
                EXPECT_EQ(std::string(e.what()), "KeyLength Must Be Equal to " + std::to_string(k.KeyLength));
            }
            EXPECT_EQ(h->GetKey(), key) << k.Create << " " << bad;
        }
        h->TransformBytes(msg, 21, 29);
        EXPECT_EQ(h->TransformFinal()->ToString(), expected) << k.Create;
        EXPECT_EQ(h->ComputeBytes(msg)->ToString(), expected) << k.Create;
    }
}

TEST(KeyedHashes, KeyTakesEffectAtTheNextInitialize)
{
    // A key set in the middle of a message waits for the next one, with a
    // short message (nothing compressed yet) and a long one alike.
    std::mt19937_64 rng(2);
    for (const TKeyed& k : kKeyed) {
        // The split is n / 2: 1 and 2 bytes, 20 and 20, 500 and 500.
        for (size_t n : {3u, 40u, 1000u}) {
            const TBytes msg = Mod251(n);
            const TBytes oldKey = RandomKey(rng, k.KeyLength), newKey = RandomKey(rng, k.KeyLength);
            auto h = k.Make();
            h->SetKey(oldKey);
            h->Initialize();
            h->TransformBytes(msg, 0, static_cast<int32_t>(n / 2));
            h->SetKey(newKey);
            h->TransformBytes(msg, static_cast<int32_t>(n / 2), static_cast<int32_t>(n - n / 2));
            EXPECT_EQ(h->TransformFinal()->ToString(), DigestWith(k, oldKey, msg)) << k.Create << " " << n;
            // TransformFinal initialised with the new key.
            h->TransformBytes(msg);
            EXPECT_EQ(h->TransformFinal()->ToString(), DigestWith(k, newKey, msg)) << k.Create << " " << n;
        }
    }
}

TEST(KeyedHashes, CloneCarriesKeyAndState)
{
    std::mt19937_64 rng(3);
    const TBytes msg = Mod251(333);
    for (const TKeyed& k : kKeyed) {
        const TBytes key = RandomKey(rng, k.KeyLength);
        const std::string expected = DigestWith(k, key, msg);
        // Cloning after 0, 5, 16 and 100 bytes covers an empty state, bytes held in a buffer and
        // blocks already processed.
        for (int32_t at : {0, 5, 16, 100}) {
            auto h = k.Make();
            h->SetKey(key);
            h->Initialize();
            h->TransformBytes(msg, 0, at);
            auto copy = std::dynamic_pointer_cast<IHashWithKey>(h->Clone());
            ASSERT_NE(copy, nullptr) << k.Create;
            EXPECT_EQ(copy->GetKey(), key) << k.Create;
            // Clearing the source's key and feeding it 9 more bytes must not reach the copy, so
            // the two share neither key nor state.
            h->SetKey({});
            h->TransformBytes(Mod251(9));
            // The copy gets the remaining 333 - at bytes, e.g. 233 after a clone at 100.
            copy->TransformBytes(msg, at, 333 - at);
            EXPECT_EQ(copy->TransformFinal()->ToString(), expected) << k.Create << " at " << at;
            // The copy's own next message uses its key, not the source's.
            EXPECT_EQ(copy->ComputeBytes(msg)->ToString(), expected) << k.Create;
        }
    }
}

TEST(KeyedHashes, ZeroLengthCallsWhileBytesAreHeld)
{
    // Every buffered count, then empty calls of every form; also a file of
    // exactly one chunk, whose read loop ends with an empty call.
    TTempDir dir;
    const TBytes chunk = Mod251(65536);
    const std::string file = dir.File("chunk.bin", chunk);
    for (const TKeyed& k : kKeyed) {
        auto h = k.Make();
        // held runs from 1 to 39 buffered bytes; each message is held + 40 bytes long, so there is
        // always more to feed after the empty calls.
        for (int32_t held = 1; held < 40; ++held) {
            const TBytes msg = Mod251(static_cast<size_t>(held) + 40);
            const std::string expected = h->ComputeBytes(msg)->ToString();
            h->Initialize();
            h->TransformBytes(msg, 0, held);
            h->TransformBytes(msg, held, 0);
            h->TransformBytes(msg, static_cast<int32_t>(msg.size()), 0);
            h->TransformBytes(TBytes{});
            h->TransformUntyped(nullptr, 0);
            // This form feeds from index held to the end, so the whole message has been fed once,
            // with the empty calls between.
            h->TransformBytes(msg, held);
            EXPECT_EQ(h->TransformFinal()->ToString(), expected) << k.Create << " held " << held;
        }
        EXPECT_EQ(h->ComputeFile(file)->ToString(), h->ComputeBytes(chunk)->ToString()) << k.Create;
    }
}

TEST(KeyedHashes, RandomSplitsAgreeWithOneCall)
{
    // Pieces from 0 to 70 bytes at shifting indexes, over random lengths;
    // the oracles cover xxHash and SipHash, SMHasher's codes the Murmurs.
    std::mt19937_64 rng(4);
    for (const TKeyed& k : kKeyed) {
        auto h = k.Make();
        for (int round = 0; round < 300; ++round) {
            // A new random key each round; the split pass below has no Initialize, so it relies on
            // ComputeBytes leaving the instance ready for a new message with this key.
            h->SetKey(RandomKey(rng, k.KeyLength));
            TBytes data(rng() % 3000);
            for (auto& b : data) b = static_cast<uint8_t>(rng());
            const std::string expected = h->ComputeBytes(data)->ToString();
            for (size_t at = 0; at < data.size();) {
                // Pieces of 0 to 70 bytes, clipped to what is left, over data of 0 to 2999 bytes.
                const auto n = static_cast<int32_t>(std::min<size_t>(rng() % 71, data.size() - at));
                h->TransformBytes(data, static_cast<int32_t>(at), n);
                at += static_cast<size_t>(n);
            }
            ASSERT_EQ(h->TransformFinal()->ToString(), expected) << k.Create << " round " << round;
        }
    }
}

TEST(Nullable, ValueDefaultAndNothing)
{
    // Create sets HasValue and leaves HasDefaultValue false.
    const Nullable<int32_t> held = Nullable<int32_t>::Create(16);
    EXPECT_TRUE(held.HasValue);
    EXPECT_FALSE(held.HasDefaultValue);
    EXPECT_EQ(held.GetValue(), 16);
    const Nullable<int32_t> copy = held;
    EXPECT_EQ(copy.GetValue(), 16);

    Nullable<int32_t> nothing;
    EXPECT_FALSE(nothing.HasValue);
    EXPECT_FALSE(nothing.HasDefaultValue);
    try {
        (void)nothing.GetValue();
        ADD_FAILURE() << "an empty record gave a value";
    } catch (const ENullReferenceHashLibException& e) {
        EXPECT_STREQ(e.what(), "Attempted to get a null value.");
    }
    // With no value but a default set, GetValue falls back to the default.
    nothing.DefaultValue = 7;
    nothing.HasDefaultValue = true;
    EXPECT_EQ(nothing.GetValue(), 7);

    EXPECT_EQ(Nullable<std::string>::Create("s").GetValue(), "s");
    EXPECT_EQ(Nullable<double>::Create(0.5).GetValue(), 0.5);
    EXPECT_EQ(Nullable<int64_t>::Create(-1).GetValue(), -1);
    try {
        (void)Nullable<TBytes>::Create(TBytes{1}).GetValue();
        ADD_FAILURE() << "an unsupported type gave a value";
    } catch (const EUnsupportedTypeHashLibException& e) {
        EXPECT_STREQ(e.what(), "Unsupported Type: Only supports Integers, Int64, Floats and Strings.");
    }
}
