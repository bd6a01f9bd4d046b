#pragma once
// MD5 (RFC 1321).
#include "md/HlpMDBase.h"

namespace HashLib {

class TMD5 final : public TMDBase, public IHashAlgorithm {
public:
    TMD5();
    IHashPtr Clone() const override;
};

} // namespace HashLib
