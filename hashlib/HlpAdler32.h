/*
 * Declares the Adler-32 checksum, which keeps its two running sums in A and B between calls to
 * TransformBytes.
 */
#pragma once
// Adler-32 (RFC 1950).
#include "HlpHash.h"

class TAdler32 final : public THash, public IChecksum, public IHash32, public IHashAlgorithm {
public:
    TAdler32();
    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

private:
    // Starts at 1 after Initialize and is kept below 65521 after each run of TransformBytes.
    uint32_t A = 0; // byte sum
    uint32_t B = 0; // sum of the sums
};
