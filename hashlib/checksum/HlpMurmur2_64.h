#pragma once
// MurmurHash64A (64-bit MurmurHash2), seeded by an 8-byte key. It needs the
// message length first, so the whole message is gathered before hashing.
#include "core/HlpMultipleTransformNonBlock.h"
#include "core/HlpSeededHash.h"

namespace HashLib {

class TMurmur2_64 final : public TSeededHash<TMultipleTransformNonBlock, uint64_t>,
                          public IHash64,
                          public IHashAlgorithm {
public:
    TMurmur2_64();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
    IHashResultPtr ComputeAggregatedBytes(std::span<const TBytePiece> APieces, uint64_t ALength) override;

private:
    uint64_t WorkingKey = 0;
};

} // namespace HashLib
