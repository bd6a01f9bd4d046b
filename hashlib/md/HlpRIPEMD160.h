#pragma once
// RIPEMD-160 (Dobbertin, Bosselaers, Preneel, 1996; ISO/IEC 10118-3).
#include "md/HlpMDBase.h"

namespace HashLib {

class TRIPEMD160 final : public TMDBase, public IHashAlgorithm {
public:
    TRIPEMD160();
    void Initialize() override;
    IHashPtr Clone() const override;
};

} // namespace HashLib
