#pragma once
// XXH32, seeded by a 4-byte key; the digest is the canonical big-endian form.
#include "core/HlpSeededHash.h"

namespace HashLib {

class TXXHash32 final : public TSeededHash<THash, uint32_t>, public IHash32, public IHashAlgorithm {
public:
    TXXHash32();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashResultPtr ComputeBytes(const TBytes& AData) override;
    IHashPtr Clone() const override;

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    struct TXXH_State {
        uint64_t TotalLength = 0;
        uint32_t MemorySize = 0;
        uint32_t V1 = 0, V2 = 0, V3 = 0, V4 = 0;
        uint8_t Memory[16] = {}; // an unfinished stripe
    };

    TXXH_State State;
    uint32_t HashValue = 0;
};

} // namespace HashLib
