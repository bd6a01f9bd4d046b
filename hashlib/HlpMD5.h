#pragma once
// MD5 (RFC 1321).
#include "HlpMDBase.h"

class TMD5 final : public TMDBase, public IHashAlgorithm {
public:
    TMD5();
    IHashPtr Clone() const override;

protected:
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
};
