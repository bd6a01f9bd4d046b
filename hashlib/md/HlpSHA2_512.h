/*
 * SHA-512 leaf: it supplies only the start value, the digest size and Clone.
 */
#pragma once
// SHA-512 (FIPS 180-4).
#include "md/HlpSHA2_512Base.h"

namespace HashLib {

class TSHA2_512 final : public TSHA2_512Base {
public:
    TSHA2_512();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
};

} // namespace HashLib
