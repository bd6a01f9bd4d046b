#pragma once
// What TBlake2B and TBlake2S share: RFC 7693's buffering, which keeps the
// last block back until the message ends (it is compressed with the final
// flag), the key block, the tree flags and the deep copy. The traits give
// the word, the configuration types, the initialisation vector and the
// compression function.
#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpHash.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace HashLib {

/// RFC 7693's message schedule; BLAKE2b's rounds 10 and 11 take rows 0 and 1.
inline constexpr uint8_t Blake2Sigma[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

template <class TTraits>
class TBlake2Of : public THash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    using TWord = typename TTraits::TWord;
    using IConfigPtr = std::shared_ptr<typename TTraits::IConfig>;
    using ITreeConfigPtr = std::shared_ptr<typename TTraits::ITreeConfig>;
    using TParams = typename TTraits::TParams;
    static constexpr int32_t kBlockSize = 16 * sizeof(TWord);

    /// A null AConfig is the default one (largest digest). ATreeConfig may be
    /// null: the sequential one is taken at the first Initialize. Call
    /// Initialize before use.
    TBlake2Of(IConfigPtr AConfig, ITreeConfigPtr ATreeConfig, bool ADoKeyBlock)
        : THash(0, kBlockSize), TreeConfig(std::move(ATreeConfig)),
          Config(AConfig ? std::move(AConfig) : TParams::DefaultConfig()), DoKeyBlock(ADoKeyBlock)
    {
        // A configuration of another class could report any size; the
        // digest is cut from the state, so the size is held to its limit.
        HashSize = TTraits::TConfig::CheckedHashSize(Config->GetHashSize());
    }

    /// The class name and the digest size in bits: "TBlake2B_512".
    std::string GetName() const override { return THash::GetName() + "_" + std::to_string(8 * HashSize); }

    void Initialize() override
    {
        // Checks first: a bad configuration leaves the running state alone.
        const typename TParams::TParameterBlock parameters = TParams::BuildParameterBlock(*Config, TreeConfig);
        for (size_t i = 0; i < 8; ++i) State[i] = TTraits::IV[i] ^ parameters[i];
        T0 = T1 = F0 = F1 = 0;
        FilledBufferCount = 0;
        Buffer.fill(0);
        const TBytes& key = Config->GetKey();
        if (DoKeyBlock && !key.empty()) {
            uint8_t keyBlock[kBlockSize] = {};
            std::memcpy(keyBlock, key.data(), key.size());
            TransformPtr(keyBlock, kBlockSize);
            TArrayOps::SecureZero(keyBlock, sizeof(keyBlock));
        }
    }

    IHashResultPtr TransformFinal() override
    {
        const TWord filled = static_cast<TWord>(FilledBufferCount);
        F0 = ~TWord{0};
        if (TreeConfig && TreeConfig->GetIsLastNode()) F1 = ~TWord{0};
        std::memset(Buffer.data() + FilledBufferCount, 0, static_cast<size_t>(kBlockSize - FilledBufferCount));
        TTraits::Compress()(State.data(), T0, T1, Buffer.data(), 1, filled, F0, F1);
        uint8_t digest[8 * sizeof(TWord)];
        for (size_t i = 0; i < 8; ++i) {
            if constexpr (sizeof(TWord) == 8)
                Bits::StoreLE64(digest + 8 * i, State[i]);
            else
                Bits::StoreLE32(digest + 4 * i, State[i]);
        }
        IHashResultPtr result = std::make_shared<THashResult>(digest, static_cast<size_t>(HashSize));
        Initialize();
        return result;
    }

protected:
    /// A partial buffer is completed and compressed only when more bytes
    /// follow; whole blocks go straight from AData, the last one kept back.
    void TransformPtr(const uint8_t* AData, size_t ALength) override
    {
        const auto compress = TTraits::Compress();
        constexpr size_t block = kBlockSize;
        size_t filled = static_cast<size_t>(FilledBufferCount);
        if (filled > 0 && ALength > block - filled) {
            const size_t take = block - filled;
            std::memcpy(Buffer.data() + filled, AData, take);
            compress(State.data(), T0, T1, Buffer.data(), 1, kBlockSize, 0, 0);
            AData += take;
            ALength -= take;
            filled = 0;
        }
        if (ALength > block) {
            const size_t blocks = (ALength - 1) / block;
            compress(State.data(), T0, T1, AData, blocks, kBlockSize, 0, 0);
            AData += blocks * block;
            ALength -= blocks * block;
        }
        if (ALength > 0) {
            std::memcpy(Buffer.data() + filled, AData, ALength);
            filled += ALength;
        }
        FilledBufferCount = static_cast<int32_t>(filled);
    }

    /// The deep copy behind Clone: both configurations cloned, the running
    /// state copied.
    template <class TFinal>
    IHashPtr CopyInstance() const
    {
        auto copy = std::make_shared<TFinal>(Config->Clone(), TreeConfig ? TreeConfig->Clone() : nullptr, DoKeyBlock);
        copy->State = State;
        copy->Buffer = Buffer;
        copy->FilledBufferCount = FilledBufferCount;
        copy->T0 = T0;
        copy->T1 = T1;
        copy->F0 = F0;
        copy->F1 = F1;
        copy->SetBufferSize(BufferSize);
        return copy;
    }

    ITreeConfigPtr TreeConfig;
    IConfigPtr Config;
    std::array<TWord, 8> State{};              // chaining value h
    std::array<uint8_t, kBlockSize> Buffer{};  // the pending block
    int32_t FilledBufferCount = 0;             // 0 .. kBlockSize
    TWord T0 = 0, T1 = 0;                      // byte counter, low and high word
    TWord F0 = 0, F1 = 0;                      // final-block and last-node flags
    bool DoKeyBlock;
};

} // namespace HashLib
