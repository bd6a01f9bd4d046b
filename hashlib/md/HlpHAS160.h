/*
 * Declares HAS-160 as a TBlockHash with a 20-byte digest over 64-byte blocks. State holds the five
 * 32-bit chaining words that Initialize loads and the block hooks advance.
 */
#pragma once
// HAS-160, the Korean standard TTAS.KO-12.0011/R2.
#include "core/HlpHashCryptoNotBuildIn.h"

namespace HashLib {

class THAS160 final : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    THAS160();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

private:
    THashLibUInt32Array State;
};

} // namespace HashLib
