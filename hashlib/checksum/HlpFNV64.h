#pragma once
// FNV-64 (FNV-1 order) started from 0 rather than the offset basis.
#include "core/HlpHash.h"

namespace HashLib {

class TFNV64 final : public THash, public IHash64, public IHashAlgorithm {
public:
    TFNV64();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    uint64_t HashValue = 0;
};

} // namespace HashLib
