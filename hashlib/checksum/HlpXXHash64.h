#pragma once
// XXH64, seeded by an 8-byte key; the digest is the canonical big-endian form.
#include "core/HlpSeededHash.h"

namespace HashLib {

class TXXHash64 final : public TSeededHash<THash, uint64_t>, public IHash64, public IHashAlgorithm {
public:
    TXXHash64();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashResultPtr ComputeBytes(const TBytes& AData) override;
    IHashPtr Clone() const override;

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    struct TXXH_State {
        uint64_t TotalLength = 0;
        uint64_t V1 = 0, V2 = 0, V3 = 0, V4 = 0;
        uint32_t MemorySize = 0;
        uint8_t Memory[32] = {}; // an unfinished stripe
    };

    uint64_t HashValue = 0;
    TXXH_State State;
};

} // namespace HashLib
