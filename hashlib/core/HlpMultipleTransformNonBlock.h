#pragma once
// Base of algorithms that need the whole message at once: input is gathered
// in memory and hashed when the digest is asked for.
#include "core/HlpHash.h"
#include "core/HlpStreams.h"

namespace HashLib {

class TMultipleTransformNonBlock : public THash, public IMultipleTransformNonBlock {
public:
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    /// Hashes the caller's array directly, without gathering it.
    IHashResultPtr ComputeBytes(const TBytes& AData) override;

protected:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;
    TMultipleTransformNonBlock(int32_t AHashSize, int32_t ABlockSize);
    virtual IHashResultPtr ComputeAggregatedBytes(const TBytes& AData) = 0;
    TBytes Aggregate();

    TMemoryStream InputBuffer;
};

} // namespace HashLib
