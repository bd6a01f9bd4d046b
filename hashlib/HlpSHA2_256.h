/*
 * SHA-256 on the SHA-256 base; supplies only start value, digest and cloning.
 */
#pragma once
// SHA-256 (FIPS 180-4).
#include "HlpSHA2_256Base.h"

class TSHA2_256 final : public TSHA2_256Base {
public:
    TSHA2_256();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
    TBytes GetResult() override;
};
