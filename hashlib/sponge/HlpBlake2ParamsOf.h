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
#include <cstring>
#include <memory>
#include <string>

namespace HashLib {

template <class TTraits>
class TBlake2ConfigOf : public TTraits::IConfig {
public:
    using IConfigPtr = std::shared_ptr<typename TTraits::IConfig>;

    explicit TBlake2ConfigOf(int32_t AHashSize) : HashSize(CheckedHashSize(AHashSize)) {}
    explicit TBlake2ConfigOf(uint8_t AHashSize) : TBlake2ConfigOf(static_cast<int32_t>(AHashSize)) {}
    ~TBlake2ConfigOf() override { TBlake2ConfigOf::Clear(); }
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
        TBytes copy = AValue;
        Clear(); // the old key leaves no readable copy behind
        Key.swap(copy);
    }
    int32_t GetHashSize() const override { return HashSize; }
    void SetHashSize(int32_t AValue) override { HashSize = CheckedHashSize(AValue); }

    IConfigPtr Clone() const override
    {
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
        if (AValue < 1 || AValue > TTraits::MaxHashSize)
            throw EArgumentOutOfRangeHashLibException(
                FormatMessageText(TTraits::SInvalidHashSize, {std::to_string(AValue)}));
        return AValue;
    }
    static void CheckKey(const TBytes& AValue)
    {
        if (AValue.size() > static_cast<size_t>(TTraits::MaxKeyLength))
            throw EArgumentOutOfRangeHashLibException(
                FormatMessageText(TTraits::SInvalidKeyLength, {std::to_string(AValue.size())}));
    }
    static void CheckPersonalisation(const TBytes& AValue)
    {
        if (!AValue.empty() && AValue.size() != static_cast<size_t>(TTraits::PersonalisationLength))
            throw EArgumentOutOfRangeHashLibException(
                FormatMessageText(TTraits::SInvalidPersonalisationLength, {std::to_string(AValue.size())}));
    }
    static void CheckSalt(const TBytes& AValue)
    {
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
        if (AValue == 0) throw EArgumentInvalidHashLibException(TTraits::SInvalidMaxDepthParameter);
        MaxDepth = AValue;
    }
    uint8_t GetNodeDepth() const override { return NodeDepth; }
    void SetNodeDepth(uint8_t AValue) override { NodeDepth = AValue; }
    uint8_t GetInnerHashSize() const override { return InnerHashSize; }
    void SetInnerHashSize(uint8_t AValue) override
    {
        if (AValue > TTraits::MaxHashSize)
            throw EArgumentInvalidHashLibException(TTraits::SInvalidInnerHashSizeParameter);
        InnerHashSize = AValue;
    }
    uint32_t GetLeafSize() const override { return LeafSize; }
    void SetLeafSize(uint32_t AValue) override { LeafSize = AValue; }
    uint64_t GetNodeOffset() const override { return NodeOffset; }
    void SetNodeOffset(uint64_t AValue) override
    {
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
        return std::make_shared<TConfig>(static_cast<uint8_t>(TTraits::MaxHashSize));
    }

    static std::shared_ptr<ITreeConfig> SequentialTreeConfig()
    {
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

    /// Reads everything through the interfaces, so objects of other classes
    /// are held to the same limits. Raises on the first failure.
    static void VerifyConfig(const IConfig& AConfig, const ITreeConfig& ATreeConfig)
    {
        TConfig::CheckedHashSize(AConfig.GetHashSize());
        TConfig::CheckKey(AConfig.GetKey());
        TConfig::CheckPersonalisation(AConfig.GetPersonalisation());
        TConfig::CheckSalt(AConfig.GetSalt());
        if (ATreeConfig.GetInnerHashSize() > TTraits::MaxHashSize)
            throw EArgumentOutOfRangeHashLibException(FormatMessageText(
                TTraits::STreeIncorrectInnerHashSize, {std::to_string(ATreeConfig.GetInnerHashSize())}));
    }

    /// A null ATreeConfig becomes the sequential one, kept in the caller's
    /// variable. Nothing else changes when a check fails.
    static TParameterBlock BuildParameterBlock(const IConfig& AConfig, std::shared_ptr<ITreeConfig>& ATreeConfig)
    {
        if (!ATreeConfig) ATreeConfig = SequentialTreeConfig();
        VerifyConfig(AConfig, *ATreeConfig);
        constexpr size_t W = sizeof(TWord);
        uint8_t block[8 * W] = {};
        block[0] = static_cast<uint8_t>(AConfig.GetHashSize());
        block[1] = static_cast<uint8_t>(AConfig.GetKey().size());
        block[2] = ATreeConfig->GetFanOut();
        block[3] = ATreeConfig->GetMaxDepth();
        Bits::StoreLE32(block + 4, ATreeConfig->GetLeafSize());
        uint8_t offset[8];
        Bits::StoreLE64(offset, ATreeConfig->GetNodeOffset());
        std::memcpy(block + 8, offset, TTraits::NodeOffsetBytes);
        block[8 + TTraits::NodeOffsetBytes] = ATreeConfig->GetNodeDepth();
        block[9 + TTraits::NodeOffsetBytes] = ATreeConfig->GetInnerHashSize();
        const TBytes& salt = AConfig.GetSalt();
        if (!salt.empty()) std::memcpy(block + 4 * W, salt.data(), salt.size());
        const TBytes& personalisation = AConfig.GetPersonalisation();
        if (!personalisation.empty()) std::memcpy(block + 6 * W, personalisation.data(), personalisation.size());
        TParameterBlock words;
        for (size_t i = 0; i < 8; ++i) {
            if constexpr (W == 8)
                words[i] = Bits::LoadLE64(block + W * i);
            else
                words[i] = Bits::LoadLE32(block + W * i);
        }
        return words;
    }
};

} // namespace HashLib
