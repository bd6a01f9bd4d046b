#pragma once
// TSHA2_256Base: what SHA-224 and SHA-256 share: eight 32-bit words of
// chaining value, 64-byte blocks, big-endian length padding and the
// compression function. The leaves supply the start value and the digest.
#include "HlpHashCryptoNotBuildIn.h"

#include <cstddef>
#include <cstdint>

class TSHA2_256Base : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
protected:
    explicit TSHA2_256Base(int32_t AHashSize);

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;

    /// The first AWordCount words of State, each most significant byte first.
    TBytes StateToBytes(size_t AWordCount) const;

    THashLibUInt32Array State; // H0..H7, host order
};

namespace SHA256Compress {
/// Compresses ABlockCount consecutive 64-byte blocks at AData into AState.
using TFunction = void (*)(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);

void Portable(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);
/// Needs the SHA extensions and SSE4.1 (TCpuFeatures::HasSHA()).
void ShaNi(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);
} // namespace SHA256Compress
