#pragma once
// MurmurHash3 x86_128 (four 32-bit lanes), seeded by a 4-byte key. The digest
// writes each state word most significant byte first.
#include "core/HlpHash.h"
#include "core/HlpIHashWithKey.h"

namespace HashLib {

class TMurmurHash3_x86_128 final : public THash, public IHashWithKey, public IHash128, public IHashAlgorithm {
public:
    static constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
    static constexpr int32_t KeyLength = 4;

    TMurmurHash3_x86_128();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

    TBytes GetKey() const override;
    void SetKey(const TBytes& AValue) override;
    Nullable<int32_t> GetKeyLength() const override { return Nullable<int32_t>::Create(KeyLength); }

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;
    /// Whole blocks at AData; returns the bytes consumed.
    size_t Blocks(const uint8_t* AData, size_t ALength);

    uint8_t Buffer[16] = {}; // an incomplete block
    uint32_t Key = 0;
    uint32_t H1 = 0, H2 = 0, H3 = 0, H4 = 0;
    uint32_t TotalLength = 0; // modulo 2^32, as the published code counts
    int32_t BufferedCount = 0;
};

} // namespace HashLib
