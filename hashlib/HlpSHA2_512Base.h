#pragma once
// TSHA2_512Base: what SHA-384, SHA-512, SHA-512/224 and SHA-512/256 share:
// eight 64-bit words of chaining value, 128-byte blocks, padding with a
// 128-bit big-endian length and the compression function. The leaves supply
// the start value and the digest.
#include "HlpHashCryptoNotBuildIn.h"

#include <cstddef>
#include <cstdint>

class TSHA2_512Base : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
protected:
    explicit TSHA2_512Base(int32_t AHashSize);

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;

    /// The first AWordCount words of State, each most significant byte first.
    TBytes StateToBytes(size_t AWordCount) const;

    THashLibUInt64Array State; // H0..H7, host order
};

namespace SHA512Compress {
/// Compresses ABlockCount consecutive 128-byte blocks at AData into AState.
void Portable(uint64_t* AState, const uint8_t* AData, size_t ABlockCount);
/// Needs AVX2 and BMI2.
void Avx2(uint64_t* AState, const uint8_t* AData, size_t ABlockCount);
} // namespace SHA512Compress
