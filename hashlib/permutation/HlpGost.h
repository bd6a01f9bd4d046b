#pragma once
// GOST R 34.11-94 (RFC 5831) with the S-boxes of the standard's test
// parameters. The S-box substitution and the cipher's 11-bit rotation are
// merged into four tables that the library's start-up builds.
#include "core/HlpHashCryptoNotBuildIn.h"

namespace HashLib {

class TGost final : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    TGost();
    void Initialize() override;
    IHashPtr Clone() const override;

    /// Table AIndex (0..3) of the start-up: input byte AIndex of a cipher
    /// round substituted, put in its place and rotated left by 11; 256 words.
    static const uint32_t* SubstTable(int AIndex);

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

private:
    // 256-bit values as eight words, word 0 least significant.
    THashLibUInt32Array Checksum; // sum of the blocks modulo 2^256
    THashLibUInt32Array State;    // the chaining value H
};

} // namespace HashLib
