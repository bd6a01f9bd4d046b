#pragma once
// MurmurHash3 x86_128 (four 32-bit lanes), seeded by a 4-byte key. The digest
// writes each state word most significant byte first.
#include "core/HlpSeededHash.h"

namespace HashLib {

class TMurmurHash3_x86_128 final : public TSeededHash<THash, uint32_t>, public IHash128, public IHashAlgorithm {
public:
    TMurmurHash3_x86_128();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;
    /// Whole blocks at AData; returns the bytes consumed.
    size_t Blocks(const uint8_t* AData, size_t ALength);

    uint8_t Buffer[16] = {}; // an incomplete block
    uint32_t H1 = 0, H2 = 0, H3 = 0, H4 = 0;
    uint32_t TotalLength = 0; // modulo 2^32, as the published code counts
    int32_t BufferedCount = 0;
};

} // namespace HashLib
