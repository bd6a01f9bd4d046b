/*
 * MD5 on the MD-family base, which does padding and digest.
 */
#pragma once
// MD5 (RFC 1321).
#include "HlpMDBase.h"

class TMD5 final : public TMDBase, public IHashAlgorithm {
public:
    TMD5();
    IHashPtr Clone() const override;
};
