#pragma once
// Adler-32 (RFC 1950).
#include "core/HlpHash.h"

namespace HashLib {

class TAdler32 final : public THash, public IChecksum, public IHash32, public IHashAlgorithm {
public:
    TAdler32();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    uint32_t A = 0; // byte sum
    uint32_t B = 0; // sum of the sums
};

} // namespace HashLib
