// The BLAKE2 configuration objects: their limits and exact error texts, that
// a refused value changes nothing, the parameter block's bytes, key wiping,
// independent clones, and how TBlake2B/TBlake2S read the configurations.
#include "factory/HlpHashFactory.h"
#include "Blake2Support.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace HashLib;
using namespace testutil;
using namespace blake2test;

namespace {

// Every test in this suite runs once with TB and once with TS. Each supplies, through TypeParam,
// the configuration types, the limits (MaxHash, SaltLength, Block), the letter and name used in
// texts, and the Libb2 reference the digests are compared with.
template <typename T>
class Blake2Config : public ::testing::Test {};
using TVariants = ::testing::Types<TB, TS>;
TYPED_TEST_SUITE(Blake2Config, TVariants);

// Returns the message of the expected exception type. Any other std::exception comes back with a
// prefix, so a wrong exception type fails as a text mismatch rather than escaping the test. TError
// is caught first: if it derives from std::exception, the general handler placed first would
// swallow it.
template <typename TError>
std::string ErrorOf(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const TError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong kind of error: ") + e.what();
    }
    // No exception at all also gives a text, so one EXPECT_EQ covers the success case too.
    return "no error";
}

// Error texts end with the offending value in double quotes; for example, 65 becomes "65" with the
// quotes included.
std::string Quoted(size_t AValue)
{
    std::string text = std::to_string(AValue);
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

/// The parameter block as bytes, little-endian words.
template <typename T>
TBytes BlockBytes(const typename T::IConfig& AConfig, std::shared_ptr<typename T::ITreeConfig> ATree)
{
    // Each word is split lowest byte first, with sizeof(w) taken from the word type, so either
    // word width works. For example, the unkeyed 32-byte digest's word 0x01010020 yields 20 00 01
    // 01.
    const auto words = T::TParamsOf::BuildParameterBlock(AConfig, ATree);
    TBytes bytes;
    for (auto w : words)
        for (size_t i = 0; i < sizeof(w); ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return bytes;
}

/// A configuration of another class that reports whatever it is given:
/// the checks at Initialize hold it to the limits too.
template <typename T>
class TLooseConfig : public T::IConfig {
public:
    const TBytes& GetPersonalisation() const override { return Personalisation; }
    void SetPersonalisation(const TBytes& AValue) override { Personalisation = AValue; }
    const TBytes& GetSalt() const override { return Salt; }
    void SetSalt(const TBytes& AValue) override { Salt = AValue; }
    const TBytes& GetKey() const override { return Key; }
    void SetKey(const TBytes& AValue) override { Key = AValue; }
    int32_t GetHashSize() const override { return HashSize; }
    void SetHashSize(int32_t AValue) override { HashSize = AValue; }
    // The copy is a whole TLooseConfig, so clones keep the unchecked values.
    std::shared_ptr<typename T::IConfig> Clone() const override { return std::make_shared<TLooseConfig>(*this); }
    // Nothing is wiped here, unlike the library's configurations.
    void Clear() override {}
    TBytes Personalisation, Salt, Key;
    // A default-constructed TLooseConfig passes every check. The tests reset to it and break one
    // field at a time.
    int32_t HashSize = static_cast<int32_t>(T::MaxHash);
};

} // namespace

TYPED_TEST(Blake2Config, DigestSizeLimits)
{
    using TConfig = typename TypeParam::TConfig;
    const int32_t max = static_cast<int32_t>(TypeParam::MaxHash);
    const std::string text = std::string("BLAKE2") + TypeParam::Letter +
                             " HashSize must be restricted to one of the following [1 .. " + std::to_string(max) + "], ";
    EXPECT_EQ(TConfig(1).GetHashSize(), 1);
    EXPECT_EQ(TConfig(uint8_t(max)).GetHashSize(), max);
    // Each bad value is refused both by the constructor and by SetHashSize, with the value quoted
    // in the text.
    for (int32_t bad : {0, max + 1, -1, 1000}) {
        EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { TConfig c(bad); }),
                  text + "\"" + std::to_string(bad) + "\"");
        TConfig c(7);
        EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { c.SetHashSize(bad); }),
                  text + "\"" + std::to_string(bad) + "\"");
        // A refused SetHashSize keeps the 7 set before it.
        EXPECT_EQ(c.GetHashSize(), 7);
    }
    // The byte form refuses what does not fit as well.
    EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { TConfig c(uint8_t{0}); }), text + "\"0\"");
    // Zero is below the range and 255 is above MaxHash for either variant, so the byte constructor
    // checks as well.
    EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { TConfig c(uint8_t{255}); }), text + "\"255\"");
}

TYPED_TEST(Blake2Config, KeySaltAndPersonalisationLimits)
{
    // The key may be any length up to max. Salt and personalisation must be exactly `fixed` bytes
    // long.
    const size_t max = TypeParam::MaxHash, fixed = TypeParam::SaltLength;
    typename TypeParam::TConfig c(8);
    c.SetKey(Mod251(3));
    c.SetSalt(Mod251(fixed));
    c.SetPersonalisation(Mod251(fixed));

    c.SetKey(Mod251(max));
    EXPECT_EQ(c.GetKey().size(), max);
    EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { c.SetKey(Mod251(max + 1)); }),
              "\"Key\" Length Must Not Be Greater Than " + std::to_string(max) + ", " + Quoted(max + 1));
    EXPECT_EQ(c.GetKey(), Mod251(max)) << "a refused key leaves the old one";
    // Lengths on both sides of `fixed`. Each is refused with its own quoted length.
    for (size_t bad : {size_t{1}, fixed - 1, fixed + 1, 2 * fixed}) {
        EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { c.SetSalt(TBytes(bad, 9)); }),
                  "\"Salt\" Length Must Be Equal To " + std::to_string(fixed) + ", " + Quoted(bad));
        EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { c.SetPersonalisation(TBytes(bad, 9)); }),
                  "\"Personalisation\" Length Must Be Equal To " + std::to_string(fixed) + ", " + Quoted(bad));
    }
    // Refused salts and personalisations left the earlier values in place.
    EXPECT_EQ(c.GetSalt(), Mod251(fixed));
    EXPECT_EQ(c.GetPersonalisation(), Mod251(fixed));
    // Empty is none.
    c.SetKey({});
    c.SetSalt({});
    c.SetPersonalisation({});
    EXPECT_TRUE(c.GetKey().empty() && c.GetSalt().empty() && c.GetPersonalisation().empty());
}

TYPED_TEST(Blake2Config, TreeConfigLimitsAndDefaults)
{
    const uint8_t max = static_cast<uint8_t>(TypeParam::MaxHash);
    const std::string letter = TypeParam::Letter;
    typename TypeParam::TTreeConfig t;
    EXPECT_EQ(t.GetFanOut(), 0);
    EXPECT_EQ(t.GetMaxDepth(), 0);
    EXPECT_EQ(t.GetNodeDepth(), 0);
    // Inner hash size and leaf size both start at the largest digest size.
    EXPECT_EQ(t.GetInnerHashSize(), max);
    EXPECT_EQ(t.GetLeafSize(), max);
    EXPECT_EQ(t.GetNodeOffset(), 0u);
    EXPECT_FALSE(t.GetIsLastNode());

    // A depth of 0 is the default, yet the setter refuses it: its range starts at 1.
    EXPECT_EQ(ErrorOf<EArgumentInvalidHashLibException>([&] { t.SetMaxDepth(0); }),
              "MaxDepth Value Should be Between [1 .. 255] for Blake2" + letter);
    EXPECT_EQ(t.GetMaxDepth(), 0);
    t.SetMaxDepth(255);
    EXPECT_EQ(t.GetMaxDepth(), 255);
    // Unlike the digest size, the inner size may be 0; its range is 0..max inclusive.
    t.SetInnerHashSize(max);
    t.SetInnerHashSize(0);
    EXPECT_EQ(ErrorOf<EArgumentInvalidHashLibException>([&] { t.SetInnerHashSize(static_cast<uint8_t>(max + 1)); }),
              "InnerHashSize Value Should be Between [0 .. " + std::to_string(max) + "] for Blake2" + letter);
    EXPECT_EQ(t.GetInnerHashSize(), 0);

    // The 32-byte variant stores 48 offset bits, so its limit is 2^48-1 = 281474976710655. The
    // other variant takes any 64-bit value.
    const uint64_t limit = TypeParam::MaxHash == 32 ? (uint64_t{1} << 48) - 1 : ~uint64_t{0};
    t.SetNodeOffset(limit);
    EXPECT_EQ(t.GetNodeOffset(), limit);
    // Only the 48-bit variant has an offset that can be out of range.
    if (TypeParam::MaxHash == 32) {
        EXPECT_EQ(ErrorOf<EArgumentInvalidHashLibException>([&] { t.SetNodeOffset(uint64_t{1} << 48); }),
                  "NodeOffset Value Should be Between [0 .. (2^48-1)] for Blake2S");
        EXPECT_EQ(t.GetNodeOffset(), limit);
    }

    // A clone copies all seven fields, a MaxDepth of 0 included, and is independent.
    typename TypeParam::TTreeConfig fresh;
    fresh.SetFanOut(3);
    fresh.SetLeafSize(4096);
    fresh.SetIsLastNode(true);
    // The clone keeps MaxDepth 0, which the setter could not have written, so Clone copies the
    // field directly.
    auto copy = fresh.Clone();
    EXPECT_EQ(copy->GetMaxDepth(), 0);
    EXPECT_EQ(copy->GetFanOut(), 3);
    EXPECT_EQ(copy->GetLeafSize(), 4096u);
    EXPECT_TRUE(copy->GetIsLastNode());
    copy->SetFanOut(9);
    EXPECT_EQ(fresh.GetFanOut(), 3);
}

TYPED_TEST(Blake2Config, ParameterBlockLayout)
{
    const size_t size = TypeParam::MaxHash; // the block's length too
    // Sequential, unkeyed: digest length, 0, 1, 1, zeros (RFC 7693 0x0101kknn).
    typename TypeParam::TConfig plain(32);
    // For 32 bytes this is 20 00 01 01 followed by zeros. Byte 1 is the key length, 0 here.
    TBytes expected(size, 0);
    expected[0] = 32;
    expected[2] = 1;
    expected[3] = 1;
    EXPECT_EQ(BlockBytes<TypeParam>(plain, nullptr), expected);

    // A default tree configuration: fanout 0, depth 0, leaf and inner size
    // the largest digest.
    auto tree = std::make_shared<typename TypeParam::TTreeConfig>();
    // With a tree configuration, bytes 2 and 3 take the tree's fanout and depth (both 0) instead
    // of 1 and 1.
    expected[2] = expected[3] = 0;
    expected[4] = static_cast<uint8_t>(size);
    // The node offset occupies 8 bytes (8..15) or 6 bytes (8..13), and the node depth follows it.
    // The inner size therefore lands at byte 17 or at byte 15.
    expected[size == 64 ? 17 : 15] = static_cast<uint8_t>(size);
    EXPECT_EQ(BlockBytes<TypeParam>(plain, tree), expected);

    // Every field in its place, multi-byte ones little-endian.
    typename TypeParam::TConfig full(static_cast<int32_t>(size));
    // The key bytes (0xEE) never appear in the expected block; only the key length at byte 1 does.
    full.SetKey(TBytes(size, 0xEE));
    full.SetSalt(Mod251(TypeParam::SaltLength));
    full.SetPersonalisation(TBytes(TypeParam::SaltLength, 0xA5));
    tree->SetFanOut(0x12);
    tree->SetMaxDepth(0x34);
    tree->SetLeafSize(0x89ABCDEF);
    tree->SetNodeOffset(size == 64 ? 0x0102030405060708ull : 0x010203040506ull);
    tree->SetNodeDepth(0x56);
    tree->SetInnerHashSize(0x11);
    TBytes want(size, 0);
    want[0] = static_cast<uint8_t>(size);
    want[1] = static_cast<uint8_t>(size);
    want[2] = 0x12;
    want[3] = 0x34;
    // 0x89ABCDEF, little-endian.
    want[4] = 0xEF, want[5] = 0xCD, want[6] = 0xAB, want[7] = 0x89;
    const size_t offsetBytes = size == 64 ? 8 : 6;
    // For 64, the offset 0x0102030405060708 gives bytes 08 07 ... 01 from byte 8 on. For 32,
    // 0x010203040506 gives 06 ... 01.
    for (size_t i = 0; i < offsetBytes; ++i) want[8 + i] = static_cast<uint8_t>(offsetBytes - i);
    want[8 + offsetBytes] = 0x56;
    want[9 + offsetBytes] = 0x11;
    // Salt starts halfway through the block, and personalisation follows it directly. The bytes
    // between the inner size and the salt stay zero.
    const size_t saltAt = size / 2, personalAt = size / 2 + TypeParam::SaltLength;
    for (size_t i = 0; i < TypeParam::SaltLength; ++i) {
        want[saltAt + i] = static_cast<uint8_t>(i);
        want[personalAt + i] = 0xA5;
    }
    EXPECT_EQ(BlockBytes<TypeParam>(full, tree), want);
    if (size == 32) {
        // Bits 0..47 of the node offset; bytes 8..13 all ones at the limit.
        tree->SetNodeOffset((uint64_t{1} << 48) - 1);
        const TBytes b = BlockBytes<TypeParam>(full, tree);
        // At the 48-bit limit, the six offset bytes are all ones and no bit spills into the node
        // depth at byte 14.
        EXPECT_EQ(TBytes(b.begin() + 8, b.begin() + 14), TBytes(6, 0xFF));
        EXPECT_EQ(b[14], 0x56);
    }
}

// The checks at Initialize hold another class to the limits, in the order
// digest size, key, personalisation, salt, tree inner size; the running
// state is left as it was.
TYPED_TEST(Blake2Config, InitializeRefusesAForeignConfigurationUnchanged)
{
    const size_t max = TypeParam::MaxHash, fixed = TypeParam::SaltLength;
    const std::string letter = TypeParam::Letter;
    auto loose = std::make_shared<TLooseConfig<TypeParam>>();
    auto tree = std::make_shared<typename TypeParam::TTreeConfig>();
    typename TypeParam::TAlgorithm h(loose, tree, true);
    const TBytes msg = Mod251(3 * TypeParam::Block + 7);
    // The reference comes from an object with no configuration. The final comparison relies on it
    // giving the same digest as a default TLooseConfig.
    const TBytes expected = typename TypeParam::TAlgorithm(nullptr, tree, true).ComputeBytes(msg)->GetBytes();
    h.Initialize();
    // The first 100 bytes are absorbed before any refused Initialize. The test later checks that
    // this state survived.
    h.TransformBytes(msg, 0, 100);

    struct TCase {
        std::function<void()> Break;
        std::string Text;
    };
    const TCase cases[] = {
        {[&] { loose->HashSize = 0; }, "BLAKE2" + letter + " HashSize must be restricted to one of the following [1 .. " +
                                           std::to_string(max) + "], \"0\""},
        {[&] { loose->Key = TBytes(max + 1, 1); },
         "\"Key\" Length Must Not Be Greater Than " + std::to_string(max) + ", " + Quoted(max + 1)},
        {[&] { loose->Personalisation = TBytes(fixed + 1, 1); },
         "\"Personalisation\" Length Must Be Equal To " + std::to_string(fixed) + ", " + Quoted(fixed + 1)},
        {[&] { loose->Salt = TBytes(fixed - 1, 1); },
         "\"Salt\" Length Must Be Equal To " + std::to_string(fixed) + ", " + Quoted(fixed - 1)},
    };
    for (const TCase& c : cases) {
        *loose = TLooseConfig<TypeParam>();
        c.Break();
        EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { h.Initialize(); }), c.Text);
    }
    // All broken at once: the first check speaks.
    for (const TCase& c : cases) c.Break();
    // With every field broken, the digest-size message comes back, so that check runs first.
    EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>([&] { h.Initialize(); }), cases[0].Text);
    *loose = TLooseConfig<TypeParam>();
    // Hashing continues without a new Initialize. The digest matches the whole message only if the
    // 100-byte state was untouched by the refusals.
    h.TransformBytes(msg, 100, static_cast<int32_t>(msg.size()) - 100);
    EXPECT_EQ(h.TransformFinal()->GetBytes(), expected) << "the refused Initialize changed the state";
}

TYPED_TEST(Blake2Config, ForeignTreeInnerSizeIsChecked)
{
    // A tree configuration of another class, reporting an inner size over the limit.
    struct TLooseTree : TBlake2TreeConfigOf<typename TypeParam::TLibraryTraits> {
        // The override bypasses the setter's range check. It reports MaxHash+1 (33 or 65), which
        // only the parameter-block builder can catch.
        uint8_t GetInnerHashSize() const override { return static_cast<uint8_t>(TypeParam::MaxHash + 1); }
    };
    typename TypeParam::TConfig config(16);
    EXPECT_EQ(ErrorOf<EArgumentOutOfRangeHashLibException>(
                  [&] { BlockBytes<TypeParam>(config, std::make_shared<TLooseTree>()); }),
              "Tree Inner Hash Size Must Not Be Greater Than " + std::to_string(TypeParam::MaxHash) + ", " +
                  Quoted(TypeParam::MaxHash + 1));
}

TYPED_TEST(Blake2Config, ClearWipesTheKeyAndClonesAreIndependent)
{
    typename TypeParam::TConfig c(20);
    c.SetKey(TBytes(9, 0x77));
    c.SetSalt(TBytes(TypeParam::SaltLength, 1));
    // The clone copies the size, key and salt.
    auto copy = c.Clone();
    EXPECT_EQ(copy->GetHashSize(), 20);
    EXPECT_EQ(copy->GetKey(), c.GetKey());
    EXPECT_EQ(copy->GetSalt(), c.GetSalt());
    copy->SetKey(TBytes(4, 1));
    // Changing the clone's key leaves the original's key alone.
    EXPECT_EQ(c.GetKey(), TBytes(9, 0x77));

    c.Clear();
    // Clear overwrites the key's bytes with zeros but keeps its length of 9, and the clone is
    // unaffected.
    EXPECT_EQ(c.GetKey(), TBytes(9, 0)) << "the key keeps its length";
    EXPECT_EQ(copy->GetKey(), TBytes(4, 1));
    // A cleared key still counts: the block carries 9, a keyed object hashes
    // with nine zero bytes.
    EXPECT_EQ(BlockBytes<TypeParam>(c, nullptr)[1], 9);
    auto cleared = std::make_shared<typename TypeParam::TConfig>(20);
    cleared->SetKey(TBytes(9, 0x77));
    cleared->Clear();
    // The reference is keyed with nine zero bytes, which is what the cleared configuration feeds.
    TParams p;
    p.HashSize = 20;
    p.Key = TBytes(9, 0);
    typename TypeParam::TAlgorithm h(cleared, nullptr, true);
    EXPECT_EQ(h.ComputeBytes(Mod251(50))->GetBytes(), TypeParam::Libb2(p, Mod251(50)));
}

// The object reads its configurations at every Initialize, keeps its digest
// size from construction, and clones them with itself.
TYPED_TEST(Blake2Config, ObjectsReadTheirConfigurationsAfresh)
{
    const TBytes msg = Mod251(200);
    auto config = std::make_shared<typename TypeParam::TConfig>(24);
    typename TypeParam::TAlgorithm h(config, nullptr, true);
    // The name carries the digest size in bits: 24 bytes gives _192.
    EXPECT_EQ(h.GetName(), std::string(TypeParam::Name) + "_192");
    TParams p;
    p.HashSize = 24;
    EXPECT_EQ(h.ComputeBytes(msg)->GetBytes(), TypeParam::Libb2(p, msg));

    config->SetKey(Mod251(5));
    p.Key = Mod251(5);
    // The same object, with no new construction, picks up the key set afterwards.
    EXPECT_EQ(h.ComputeBytes(msg)->GetBytes(), TypeParam::Libb2(p, msg)) << "a new key counts at Initialize";

    // A clone has its own copies of the configurations.
    h.Initialize();
    h.TransformBytes(msg, 0, 10);
    auto copy = h.Clone();
    // Clearing the original configuration's key after the clone does not change the clone's
    // result, which still matches the 5-byte key.
    config->SetKey({});
    copy->TransformBytes(msg, 10, 190);
    EXPECT_EQ(copy->TransformFinal()->GetBytes(), TypeParam::Libb2(p, msg));

    // Without the key block, the key only sets the key length.
    auto keyed = std::make_shared<typename TypeParam::TConfig>(24);
    keyed->SetKey(Mod251(5));
    typename TypeParam::TAlgorithm noKeyBlock(keyed, nullptr, false);
    auto lengthOnly = std::make_shared<TLooseConfig<TypeParam>>();
    lengthOnly->HashSize = 24;
    // The key bytes differ but the length is the same. With the key block off, both objects give
    // the same digest.
    lengthOnly->Key = TBytes(5, 0xFF); // other bytes, same length
    typename TypeParam::TAlgorithm same(lengthOnly, nullptr, false);
    EXPECT_EQ(noKeyBlock.ComputeBytes(msg)->GetBytes(), same.ComputeBytes(msg)->GetBytes());
    p.Key.clear();
    // Unkeyed differs, because the key length still enters the parameter block.
    EXPECT_NE(noKeyBlock.ComputeBytes(msg)->GetBytes(), TypeParam::Libb2(p, msg));

    // The last-node flag, read at TransformFinal.
    auto tree = std::make_shared<typename TypeParam::TTreeConfig>();
    typename TypeParam::TAlgorithm node(std::make_shared<typename TypeParam::TConfig>(24), tree, true);
    const TBytes notLast = node.ComputeBytes(msg)->GetBytes();
    tree->SetIsLastNode(true);
    // The flag changed between two ComputeBytes calls on one object, and the digest followed.
    const TBytes last = node.ComputeBytes(msg)->GetBytes();
    EXPECT_NE(last, notLast);
    TParams q;
    q.HashSize = 24;
    // These reproduce the default tree configuration's fields for the reference: fanout 0, depth
    // 0, and leaf and inner size at the largest digest.
    q.FanOut = 0, q.MaxDepth = 0, q.LeafSize = static_cast<uint32_t>(TypeParam::MaxHash);
    q.InnerHashSize = static_cast<uint8_t>(TypeParam::MaxHash);
    EXPECT_EQ(notLast, TypeParam::Libb2(q, msg));
    q.IsLastNode = true;
    EXPECT_EQ(last, TypeParam::Libb2(q, msg));
}

TEST(Blake2Factory, ConfigurationsAndSizes)
{
    EXPECT_EQ(THashFactory::CreateBlake2B()->GetHashSize(), 64);
    EXPECT_EQ(THashFactory::CreateBlake2S()->GetHashSize(), 32);
    // Null configurations give the default largest-size object.
    EXPECT_EQ(THashFactory::CreateBlake2B(nullptr, nullptr)->ComputeBytes(Bytes("abc"))->ToString(),
              THashFactory::CreateBlake2B_512()->ComputeBytes(Bytes("abc"))->ToString());
    const struct {
        IHashPtr (*Create)();
        const char* Name;
        int32_t Size;
    } rows[] = {
        {&THashFactory::CreateBlake2B_160, "TBlake2B_160", 20}, {&THashFactory::CreateBlake2B_256, "TBlake2B_256", 32},
        {&THashFactory::CreateBlake2B_384, "TBlake2B_384", 48}, {&THashFactory::CreateBlake2B_512, "TBlake2B_512", 64},
        {&THashFactory::CreateBlake2S_128, "TBlake2S_128", 16}, {&THashFactory::CreateBlake2S_160, "TBlake2S_160", 20},
        {&THashFactory::CreateBlake2S_224, "TBlake2S_224", 28}, {&THashFactory::CreateBlake2S_256, "TBlake2S_256", 32},
    };
    for (const auto& row : rows) {
        auto h = row.Create();
        EXPECT_EQ(h->GetName(), row.Name);
        EXPECT_EQ(h->GetHashSize(), row.Size);
        // The 2B rows use 128 for every size, including 20 and 32 bytes; the 2S rows use 64.
        EXPECT_EQ(h->GetBlockSize(), row.Size > 32 || std::string(row.Name).find("2B") != std::string::npos ? 128 : 64);
        // Every row reports the same 65536-byte buffer.
        EXPECT_EQ(h->GetBufferSize(), 65536);
    }
    // A keyed configuration through the factory feeds the key block.
    auto config = std::make_shared<TBlake2SConfig>(32);
    config->SetKey(Mod251(32));
    TParams p;
    p.HashSize = 32;
    p.Key = Mod251(32);
    // A key given through the factory's configuration is hashed as a key block, matching the keyed
    // reference.
    EXPECT_EQ(THashFactory::CreateBlake2S(config)->ComputeBytes(Bytes("abc"))->GetBytes(), TS::Libb2(p, Bytes("abc")));
    // A size outside the range fails at the configuration, not later.
    EXPECT_THROW(THashFactory::CreateBlake2B(std::make_shared<TBlake2BConfig>(65)), EArgumentOutOfRangeHashLibException);
}
