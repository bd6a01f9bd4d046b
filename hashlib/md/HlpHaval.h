#pragma once
// HAVAL version 1 (Zheng, Pieprzyk, Seberry, 1992) with five passes and
// digests of 128 to 256 bits.
#include "core/HlpHashCryptoNotBuildIn.h"

namespace HashLib {

/// What every pass count shares: initial value, padding, folding of the
/// eight state words to the digest size.
class THaval : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    void Initialize() override;

protected:
    /// Only the digest sizes of the leaf classes fold correctly, so the
    /// constructors are for them alone.
    THaval(uint8_t APasses, uint8_t AHashSize);

    void Finish() override;
    void GetResult(uint8_t* AOutput) override;
    /// Folds the eight words of AState to HashSize / 4 words in place.
    void HavalFoldState(uint32_t (&AState)[8]) const;

    THashLibUInt32Array State;
    int32_t Passes;
};

/// The five-pass block function.
class THaval5 : public THaval {
protected:
    explicit THaval5(uint8_t AHashSize);

    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
};

#define HLP_HAVAL_LEAF(Name)                                                                       \
    class Name final : public THaval5 {                                                            \
    public:                                                                                        \
        Name();                                                                                    \
        IHashPtr Clone() const override;                                                           \
    };

HLP_HAVAL_LEAF(THaval_5_128)
HLP_HAVAL_LEAF(THaval_5_160)
HLP_HAVAL_LEAF(THaval_5_192)
HLP_HAVAL_LEAF(THaval_5_224)
HLP_HAVAL_LEAF(THaval_5_256)

#undef HLP_HAVAL_LEAF

} // namespace HashLib
