#pragma once
// XXH32, seeded by a 4-byte key; the digest is the canonical big-endian form.
#include "core/HlpHash.h"
#include "core/HlpIHashWithKey.h"

namespace HashLib {

class TXXHash32 final : public THash, public IHashWithKey, public IHash32, public IHashAlgorithm {
public:
    static constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
    static constexpr int32_t KeyLength = 4;

    TXXHash32();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashResultPtr ComputeBytes(const TBytes& AData) override;
    IHashPtr Clone() const override;

    TBytes GetKey() const override;
    void SetKey(const TBytes& AValue) override;
    Nullable<int32_t> GetKeyLength() const override { return Nullable<int32_t>::Create(KeyLength); }

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    struct TXXH_State {
        uint64_t TotalLength = 0;
        uint32_t MemorySize = 0;
        uint32_t V1 = 0, V2 = 0, V3 = 0, V4 = 0;
        uint8_t Memory[16] = {}; // an unfinished stripe
    };

    TXXH_State State;
    uint32_t Key = 0;
    uint32_t HashValue = 0;
};

} // namespace HashLib
