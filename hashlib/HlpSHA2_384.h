/*
 * SHA-384 on the SHA-512 base; supplies only start value, digest and cloning.
 */
#pragma once
// SHA-384 (FIPS 180-4).
#include "HlpSHA2_512Base.h"

class TSHA2_384 final : public TSHA2_512Base {
public:
    TSHA2_384();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
    TBytes GetResult() override;
};
