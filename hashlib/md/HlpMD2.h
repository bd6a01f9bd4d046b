#pragma once
// MD2 (RFC 1319), with the checksum rule of the RFC's reference code.
#include "core/HlpHashCryptoNotBuildIn.h"

namespace HashLib {

class TMD2 final : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    TMD2();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

private:
    void Compress(const uint8_t* AData, size_t ABlockCount);

    TBytes State;    // X[0..15]
    TBytes Checksum; // C[0..15]
};

} // namespace HashLib
