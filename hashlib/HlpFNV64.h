#pragma once
// FNV-64 (FNV-1 order) started from 0 rather than the offset basis.
#include "HlpHash.h"

class TFNV64 final : public THash, public IHash64, public IHashAlgorithm {
public:
    TFNV64();
    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

private:
    uint64_t HashValue = 0;
};
