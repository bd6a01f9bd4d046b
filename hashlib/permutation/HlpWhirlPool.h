#pragma once
// Whirlpool, final version (ISO/IEC 10118-3): a Miyaguchi-Preneel chain over
// the 512-bit block cipher W with ten rounds. The round works through eight
// tables of 256 words that the library's start-up builds from the S-box.
#include "core/HlpHashCryptoNotBuildIn.h"

namespace HashLib {

class TWhirlPool final : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    TWhirlPool();
    void Initialize() override;
    IHashPtr Clone() const override;

    /// The 256-entry S-box the tables are built from.
    static const uint8_t* SBox();
    /// Table AIndex (0..7) of the start-up: the substitution and row mixing
    /// of one byte position; 256 words.
    static const uint64_t* Table(int AIndex);
    /// Round constants 1..10; entry 0 is zero and unused.
    static const uint64_t* RoundConstants();

    /// The block function this process uses: "portable", or "avx512" (with
    /// VBMI and GFNI).
    static const char* ActivePath();

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

private:
    /// Host-order words; word i holds digest bytes 8i..8i+7, most significant first.
    THashLibUInt64Array State;
};

} // namespace HashLib
