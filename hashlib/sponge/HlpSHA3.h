#pragma once
// SHA-3 (FIPS 202) and the Keccak submission's digests: one sponge over
// Keccak-f[1600] whose rate is the block. They differ only in the byte that
// starts the padding.
#include "core/HlpHashCryptoNotBuildIn.h"

#include <cstddef>
#include <cstdint>

namespace HashLib {

class TSHA3 : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    void Initialize() override;
    /// The permutation this process uses: "portable", or "avx2" (the same
    /// code with the BMI instructions).
    static const char* ActivePath();

protected:
    /// AHashSize: digest bytes (28 to 64); the rate is 200 - 2 x AHashSize.
    explicit TSHA3(int32_t AHashSize);

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    /// The first HashSize bytes of the lanes, each lane little-endian.
    void GetResult(uint8_t* AOutput) override;
    /// The first padding byte: 0x06 for SHA-3.
    virtual uint8_t PaddingDomainByte() const;

    THashLibUInt64Array State; // 25 lanes, lane x + 5y = A[x, y]
};

/// Keccak as submitted: the padding starts with 0x01.
class TKeccak : public TSHA3 {
protected:
    using TSHA3::TSHA3;
    uint8_t PaddingDomainByte() const override;
};

#define HLP_SHA3_LEAF(Name, Parent, Size)                  \
    class Name final : public Parent {                     \
    public:                                                \
        Name() : Parent(Size) {}                           \
        IHashPtr Clone() const override { return CloneOf(*this); } \
    };

HLP_SHA3_LEAF(TSHA3_224, TSHA3, 28)
HLP_SHA3_LEAF(TSHA3_256, TSHA3, 32)
HLP_SHA3_LEAF(TSHA3_384, TSHA3, 48)
HLP_SHA3_LEAF(TSHA3_512, TSHA3, 64)
HLP_SHA3_LEAF(TKeccak_224, TKeccak, 28)
HLP_SHA3_LEAF(TKeccak_256, TKeccak, 32)
HLP_SHA3_LEAF(TKeccak_288, TKeccak, 36)
HLP_SHA3_LEAF(TKeccak_384, TKeccak, 48)
HLP_SHA3_LEAF(TKeccak_512, TKeccak, 64)

#undef HLP_SHA3_LEAF

namespace KeccakAbsorb {
/// Absorbs ABlockCount blocks of ALaneCount 8-byte lanes into the 25 lanes.
void Portable(uint64_t* AState, const uint8_t* AData, size_t ABlockCount, size_t ALaneCount);
/// Needs BMI1 and BMI2 (part of the AVX2 level).
void Bmi(uint64_t* AState, const uint8_t* AData, size_t ABlockCount, size_t ALaneCount);
} // namespace KeccakAbsorb

} // namespace HashLib
