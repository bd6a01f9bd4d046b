/*
 * Declares the 64-bit FNV-1a hash. It keeps one running 64-bit value that TransformBytes updates
 * and TransformFinal turns into a result.
 */
#pragma once
// FNV-1a with 64 bits.
#include "HlpHash.h"

class TFNV1a64 final : public THash, public IHash64, public IHashAlgorithm {
public:
    TFNV1a64();
    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

private:
    uint64_t HashValue = 0;
};
