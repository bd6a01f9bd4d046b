#pragma once
// Base of algorithms that need the whole message at once: input is gathered
// in memory and hashed when the digest is asked for.
#include "HlpHash.h"
#include "HlpStreams.h"

class TMultipleTransformNonBlock : public THash, public IMultipleTransformNonBlock {
public:
    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) override;
    IHashResultPtr TransformFinal() override;
    /// Hashes the caller's array directly, without gathering it.
    IHashResultPtr ComputeBytes(const TBytes& AData) override;

protected:
    TMultipleTransformNonBlock(int32_t AHashSize, int32_t ABlockSize);
    virtual IHashResultPtr ComputeAggregatedBytes(const TBytes& AData) = 0;
    TBytes Aggregate();

    TMemoryStream InputBuffer;
};
