#pragma once
// SipHash with its round counts as parameters, keyed by 16 bytes; the digest
// is the 64-bit result least significant byte first, as the reference
// writes it. Until a key is set, the key of the reference test vectors,
// bytes 00 01 02 ... 0F, is used, so a default digest can be checked with any
// other SipHash tool.
#include "core/HlpHash.h"
#include "core/HlpIHashWithKey.h"

namespace HashLib {

class TSipHash : public THash, public IHashWithKey, public IHash64, public IHashAlgorithm {
public:
    static constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
    static constexpr const char* SInvalidRounds = "SipHash round counts must be at least 1";
    static constexpr int32_t KeyLength = 16;

    void Initialize() override;
    IHashResultPtr TransformFinal() override;

    /// Key0's 8 bytes, then Key1's, each least significant first.
    TBytes GetKey() const override;
    void SetKey(const TBytes& AValue) override;
    Nullable<int32_t> GetKeyLength() const override { return Nullable<int32_t>::Create(KeyLength); }

protected:
    /// An 8-byte digest; the round counts are the subclass's to set.
    TSipHash();
    TSipHash(const TSipHash&) = default;
    /// Xored into V2 before the finalisation rounds.
    virtual uint8_t GetFinalXor() const { return 0xFF; }
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    uint64_t V0 = 0, V1 = 0, V2 = 0, V3 = 0;
    uint64_t Key0, Key1;
    uint64_t TotalLength = 0;
    uint64_t Output0 = 0;
    uint8_t Buffer[8] = {}; // an incomplete word
    int32_t CompressionRounds = 2;
    int32_t FinalizationRounds = 4;
    int32_t BufferedCount = 0;
};

class TSipHash2_4 final : public TSipHash {
public:
    /// Round counts below 1 raise EArgumentOutOfRangeHashLibException.
    explicit TSipHash2_4(int32_t ACompressionRounds = 2, int32_t AFinalizationRounds = 4);
    IHashPtr Clone() const override;
};

} // namespace HashLib
