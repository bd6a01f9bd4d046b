/*
 * SHA-224 on the SHA-256 base; supplies only start value, digest and cloning.
 */
#pragma once
// SHA-224 (FIPS 180-4).
#include "HlpSHA2_256Base.h"

class TSHA2_224 final : public TSHA2_256Base {
public:
    TSHA2_224();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
    TBytes GetResult() override;
};
