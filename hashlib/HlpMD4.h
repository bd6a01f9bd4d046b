/*
 * MD4 on the MD-family base, which does padding and digest.
 */
#pragma once
// MD4 (RFC 1320).
#include "HlpMDBase.h"

class TMD4 final : public TMDBase, public IHashAlgorithm {
public:
    TMD4();
    IHashPtr Clone() const override;
};
