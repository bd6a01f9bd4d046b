#pragma once
// MurmurHash64A (64-bit MurmurHash2), seeded by an 8-byte key. It needs the
// message length first, so the whole message is gathered before hashing.
#include "core/HlpIHashWithKey.h"
#include "core/HlpMultipleTransformNonBlock.h"

namespace HashLib {

class TMurmur2_64 final : public TMultipleTransformNonBlock,
                          public IHashWithKey,
                          public IHash64,
                          public IHashAlgorithm {
public:
    static constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
    static constexpr int32_t KeyLength = 8;

    TMurmur2_64();
    void Initialize() override;
    IHashPtr Clone() const override;

    TBytes GetKey() const override;
    void SetKey(const TBytes& AValue) override;
    Nullable<int32_t> GetKeyLength() const override { return Nullable<int32_t>::Create(KeyLength); }

protected:
    IHashResultPtr ComputeAggregatedBytes(std::span<const TBytePiece> APieces, uint64_t ALength) override;

private:
    uint64_t Key = 0;
    uint64_t WorkingKey = 0;
};

} // namespace HashLib
