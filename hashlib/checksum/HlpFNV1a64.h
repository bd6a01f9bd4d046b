/*
 * Declares the 64-bit FNV-1a hash. Its only state is one 64-bit value, carried from one
 * TransformPtr call to the next.
 */
#pragma once
// FNV-1a with 64 bits.
#include "core/HlpHash.h"

namespace HashLib {

class TFNV1a64 final : public THash, public IHash64, public IHashAlgorithm {
public:
    TFNV1a64();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    uint64_t HashValue = 0;
};

} // namespace HashLib
