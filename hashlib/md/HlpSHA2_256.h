/*
 * SHA-256 as a final leaf supplying digest size, start value and cloning.
 */
#pragma once
// SHA-256 (FIPS 180-4).
#include "md/HlpSHA2_256Base.h"

namespace HashLib {

class TSHA2_256 final : public TSHA2_256Base {
public:
    TSHA2_256();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
};

} // namespace HashLib
