#pragma once
// MD4 (RFC 1320).
#include "md/HlpMDBase.h"

namespace HashLib {

class TMD4 final : public TMDBase, public IHashAlgorithm {
public:
    TMD4();
    IHashPtr Clone() const override;
};

} // namespace HashLib
