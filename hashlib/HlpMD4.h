#pragma once
// MD4 (RFC 1320).
#include "HlpMDBase.h"

class TMD4 final : public TMDBase, public IHashAlgorithm {
public:
    TMD4();
    IHashPtr Clone() const override;

protected:
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
};
