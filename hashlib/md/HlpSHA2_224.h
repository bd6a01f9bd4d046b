/*
 * SHA-224 as a final leaf supplying only digest size, start value and cloning.
 */
#pragma once
// SHA-224 (FIPS 180-4).
#include "md/HlpSHA2_256Base.h"

namespace HashLib {

class TSHA2_224 final : public TSHA2_256Base {
public:
    TSHA2_224();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
};

} // namespace HashLib
