/*
 * Holds the BLAKE2 configuration objects and turns them into the eight-word parameter block that
 * Initialize XORs into the IV. TBlake2ConfigOf stores digest size, key, salt and personalisation,
 * and checks each value when it is set. TBlake2TreeConfigOf stores the seven tree fields.
 * TBlake2ParamsOf supplies the default and sequential objects, repeats the size checks through the
 * interfaces in VerifyConfig, and packs the block. BuildParameterBlock verifies before it packs,
 * because its one-byte casts rely on the ranges those checks enforce.
 */
#pragma once
// What the BLAKE2b and BLAKE2s configuration units share: the configuration
// and tree-configuration classes, their checks and the parameter block, all
// on a traits type that gives the interfaces, the limits, the error texts and
// the block layout (HlpBlake2BParams.h, HlpBlake2SParams.h).
#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpHashLibException.h"
#include "core/HlpHashLibTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace HashLib {

template <class TTraits>
class TBlake2ConfigOf : public TTraits::IConfig {
public:
    using IConfigPtr = std::shared_ptr<typename TTraits::IConfig>;

    // Both constructors reject a size outside 1 .. MaxHashSize before any member is set. The
    // uint8_t one only widens the value and delegates.
    explicit TBlake2ConfigOf(int32_t AHashSize) : HashSize(CheckedHashSize(AHashSize)) {}
    explicit TBlake2ConfigOf(uint8_t AHashSize) : TBlake2ConfigOf(static_cast<int32_t>(AHashSize)) {}
    // The qualified call binds to this class's Clear, so the key bytes are zeroed before the
    // vector releases its memory.
    ~TBlake2ConfigOf() override { TBlake2ConfigOf::Clear(); }
    // Copying is disabled. Clone duplicates through the setters, so the copy passes the same
    // checks.
    TBlake2ConfigOf(const TBlake2ConfigOf&) = delete;
    TBlake2ConfigOf& operator=(const TBlake2ConfigOf&) = delete;

    const TBytes& GetPersonalisation() const override { return Personalisation; }
    void SetPersonalisation(const TBytes& AValue) override
    {
        CheckPersonalisation(AValue);
        Personalisation = AValue;
    }
    const TBytes& GetSalt() const override { return Salt; }
    void SetSalt(const TBytes& AValue) override
    {
        CheckSalt(AValue);
        Salt = AValue;
    }
    const TBytes& GetKey() const override { return Key; }
    void SetKey(const TBytes& AValue) override
    {
        CheckKey(AValue);
        // The check runs before anything changes, so a rejected key leaves the old one in place.
        // The new bytes are copied first, then the old buffer is zeroed and swapped into copy,
        // which frees it on return.
        TBytes copy = AValue;
        Clear(); // the old key leaves no readable copy behind
        Key.swap(copy);
    }
    int32_t GetHashSize() const override { return HashSize; }
    void SetHashSize(int32_t AValue) override { HashSize = CheckedHashSize(AValue); }

    IConfigPtr Clone() const override
    {
        // Built through the int32_t constructor and the three setters, so the copy holds its own
        // key bytes and goes through every check again.
        auto copy = std::make_shared<typename TTraits::TConfig>(HashSize);
        copy->SetKey(Key);
        copy->SetPersonalisation(Personalisation);
        copy->SetSalt(Salt);
        return copy;
    }
    void Clear() override
    {
        if (!Key.empty()) TArrayOps::SecureZero(Key.data(), Key.size());
    }

    // The checks, shared with VerifyConfig.
    static int32_t CheckedHashSize(int32_t AValue)
    {
        // Accepts 1 .. MaxHashSize only. For BLAKE2s, 0 and 33 both throw, with the value in the
        // message.
        if (AValue < 1 || AValue > TTraits::MaxHashSize)
            throw EArgumentOutOfRangeHashLibException(
                FormatMessageText(TTraits::SInvalidHashSize, {std::to_string(AValue)}));
        return AValue;
    }
    static void CheckKey(const TBytes& AValue)
    {
        // An empty key is accepted and means unkeyed. Otherwise the key may have up to
        // MaxKeyLength bytes, 32 for BLAKE2s.
        if (AValue.size() > static_cast<size_t>(TTraits::MaxKeyLength))
            throw EArgumentOutOfRangeHashLibException(
                FormatMessageText(TTraits::SInvalidKeyLength, {std::to_string(AValue.size())}));
    }
    static void CheckPersonalisation(const TBytes& AValue)
    {
        // Either none or exactly PersonalisationLength bytes. For BLAKE2s that is 8, so 7 or 9
        // bytes throw.
        if (!AValue.empty() && AValue.size() != static_cast<size_t>(TTraits::PersonalisationLength))
            throw EArgumentOutOfRangeHashLibException(
                FormatMessageText(TTraits::SInvalidPersonalisationLength, {std::to_string(AValue.size())}));
    }
    static void CheckSalt(const TBytes& AValue)
    {
        // Same rule for the salt: empty, or exactly SaltLength bytes (8 for BLAKE2s).
        if (!AValue.empty() && AValue.size() != static_cast<size_t>(TTraits::SaltLength))
            throw EArgumentOutOfRangeHashLibException(
                FormatMessageText(TTraits::SInvalidSaltLength, {std::to_string(AValue.size())}));
    }

private:
    TBytes Personalisation;
    TBytes Salt;
    TBytes Key;
    int32_t HashSize;
};

template <class TTraits>
class TBlake2TreeConfigOf : public TTraits::ITreeConfig {
public:
    using ITreeConfigPtr = std::shared_ptr<typename TTraits::ITreeConfig>;

    uint8_t GetFanOut() const override { return FanOut; }
    void SetFanOut(uint8_t AValue) override { FanOut = AValue; }
    uint8_t GetMaxDepth() const override { return MaxDepth; }
    void SetMaxDepth(uint8_t AValue) override
    {
        // A depth of 0 is refused, so values set here fall in 1 .. 255.
        if (AValue == 0) throw EArgumentInvalidHashLibException(TTraits::SInvalidMaxDepthParameter);
        MaxDepth = AValue;
    }
    uint8_t GetNodeDepth() const override { return NodeDepth; }
    void SetNodeDepth(uint8_t AValue) override { NodeDepth = AValue; }
    uint8_t GetInnerHashSize() const override { return InnerHashSize; }
    void SetInnerHashSize(uint8_t AValue) override
    {
        // Only an upper bound is tested. 0 is allowed, and the sequential configuration uses it.
        if (AValue > TTraits::MaxHashSize)
            throw EArgumentInvalidHashLibException(TTraits::SInvalidInnerHashSizeParameter);
        InnerHashSize = AValue;
    }
    uint32_t GetLeafSize() const override { return LeafSize; }
    void SetLeafSize(uint32_t AValue) override { LeafSize = AValue; }
    uint64_t GetNodeOffset() const override { return NodeOffset; }
    void SetNodeOffset(uint64_t AValue) override
    {
        // When the limit is the whole uint64_t range, every value fits, so no test is compiled.
        // BLAKE2s's limit is 2^48 - 1, the six bytes its block gives the offset.
        if constexpr (TTraits::MaxNodeOffset != UINT64_MAX)
            if (AValue > TTraits::MaxNodeOffset)
                throw EArgumentInvalidHashLibException(TTraits::SInvalidNodeOffsetParameter);
        NodeOffset = AValue;
    }
    bool GetIsLastNode() const override { return IsLastNode; }
    void SetIsLastNode(bool AValue) override { IsLastNode = AValue; }

    /// All seven fields as they are (a MaxDepth of 0 included).
    ITreeConfigPtr Clone() const override
    {
        auto copy = std::make_shared<typename TTraits::TTreeConfig>();
        copy->FanOut = FanOut;
        copy->MaxDepth = MaxDepth;
        copy->NodeDepth = NodeDepth;
        copy->InnerHashSize = InnerHashSize;
        copy->LeafSize = LeafSize;
        copy->NodeOffset = NodeOffset;
        copy->IsLastNode = IsLastNode;
        return copy;
    }

protected:
    uint8_t FanOut = 0;
    uint8_t MaxDepth = 0;
    uint8_t NodeDepth = 0;
    uint8_t InnerHashSize = TTraits::MaxHashSize;
    uint32_t LeafSize = TTraits::MaxHashSize;
    uint64_t NodeOffset = 0;
    bool IsLastNode = false;
};

template <class TTraits>
struct TBlake2ParamsOf {
    using TWord = typename TTraits::TWord;
    using IConfig = typename TTraits::IConfig;
    using ITreeConfig = typename TTraits::ITreeConfig;
    using TConfig = typename TTraits::TConfig;
    using TParameterBlock = std::array<TWord, 8>;

    static std::shared_ptr<IConfig> DefaultConfig()
    {
        // The cast selects the uint8_t constructor. The result has the largest digest and no key,
        // salt or personalisation.
        return std::make_shared<TConfig>(static_cast<uint8_t>(TTraits::MaxHashSize));
    }

    static std::shared_ptr<ITreeConfig> SequentialTreeConfig()
    {
        // Fan-out 1, depth 1 and zero for every other field is the setting for plain sequential
        // hashing. Going through the setters applies their checks.
        std::shared_ptr<ITreeConfig> tree = std::make_shared<typename TTraits::TTreeConfig>();
        tree->SetFanOut(1);
        tree->SetMaxDepth(1);
        tree->SetLeafSize(0);
        tree->SetNodeOffset(0);
        tree->SetNodeDepth(0);
        tree->SetInnerHashSize(0);
        tree->SetIsLastNode(false);
        return tree;
    }

    /// Two little-endian words from a salt or personalisation; none leaves
    /// them zero. The length was checked, the test only keeps a reading
    /// in bounds should another class hand out a shorter array.
    static void LoadWords(const TBytes& AValue, TWord* AWords)
    {
        // For BLAKE2s the value is 8 bytes, read as two 32-bit words.
        if (AValue.size() < 2 * sizeof(TWord)) return;
        for (size_t i = 0; i < 2; ++i) {
            if constexpr (sizeof(TWord) == 8)
                AWords[i] = Bits::LoadLE64(AValue.data() + 8 * i);
            else
                AWords[i] = Bits::LoadLE32(AValue.data() + 4 * i);
        }
    }

    /// Reads everything through the interfaces, so objects of other classes
    /// are held to the same limits. Raises on the first failure.
    static void VerifyConfig(const IConfig& AConfig, const ITreeConfig& ATreeConfig)
    {
        // The returned size is discarded; only the throw matters here.
        TConfig::CheckedHashSize(AConfig.GetHashSize());
        TConfig::CheckKey(AConfig.GetKey());
        TConfig::CheckPersonalisation(AConfig.GetPersonalisation());
        TConfig::CheckSalt(AConfig.GetSalt());
        // Of the tree fields, only the inner digest size is tested here.
        if (ATreeConfig.GetInnerHashSize() > TTraits::MaxHashSize)
            throw EArgumentOutOfRangeHashLibException(FormatMessageText(
                TTraits::STreeIncorrectInnerHashSize, {std::to_string(ATreeConfig.GetInnerHashSize())}));
    }

    /// A null ATreeConfig becomes the sequential one, kept in the caller's
    /// variable. Nothing else changes when a check fails.
    static TParameterBlock BuildParameterBlock(const IConfig& AConfig, std::shared_ptr<ITreeConfig>& ATreeConfig)
    {
        // The parameter is a reference, so the sequential object is stored in the caller's
        // TreeConfig. Later Initialize calls and TransformFinal's last-node test then see it.
        if (!ATreeConfig) ATreeConfig = SequentialTreeConfig();
        VerifyConfig(AConfig, *ATreeConfig);
        const ITreeConfig& tree = *ATreeConfig;
        // Byte 0 is the digest length, byte 1 the key length, byte 2 the fan-out and byte 3 the
        // depth. For default BLAKE2s with no key, sequential: 0x20 | 0 << 8 | 1 << 16 | 1 << 24 =
        // 0x01010020.
        const uint32_t head = static_cast<uint32_t>(static_cast<uint8_t>(AConfig.GetHashSize())) |
                              static_cast<uint32_t>(static_cast<uint8_t>(AConfig.GetKey().size())) << 8 |
                              static_cast<uint32_t>(tree.GetFanOut()) << 16 |
                              static_cast<uint32_t>(tree.GetMaxDepth()) << 24;
        const uint64_t offset = tree.GetNodeOffset();
        // Node depth and inner size go in adjacent bytes. Which word holds them differs between
        // the two layouts below.
        const uint32_t depths = static_cast<uint32_t>(tree.GetNodeDepth()) |
                                static_cast<uint32_t>(tree.GetInnerHashSize()) << 8;
        // Built as words, not bytes: a block of byte stores read back as
        // words stalls store forwarding at every Initialize.
        TParameterBlock words{};
        if constexpr (sizeof(TWord) == 8) {
            // With 64-bit words, the leaf size fills the upper half of word 0 and the whole offset
            // is word 1. The depths sit in the low bytes of word 2, and word 3 stays zero.
            words[0] = head | static_cast<uint64_t>(tree.GetLeafSize()) << 32;
            words[1] = offset;
            words[2] = depths;
        } else {
            words[0] = head;
            words[1] = tree.GetLeafSize();
            // With 32-bit words, the offset is cut to 48 bits: offset 0x123456789A gives word 2 =
            // 0x3456789A and 0x0012 in the low half of word 3. Node depth and inner size land in
            // bytes 14 and 15.
            words[2] = static_cast<uint32_t>(offset);
            words[3] = static_cast<uint32_t>(offset >> 32 & 0xFFFF) | depths << 16;
        }
        // The salt fills words 4-5 and the personalisation words 6-7. A value that is absent
        // leaves the zeros from words{}.
        LoadWords(AConfig.GetSalt(), words.data() + 4);
        LoadWords(AConfig.GetPersonalisation(), words.data() + 6);
        return words;
    }
};

} // namespace HashLib
