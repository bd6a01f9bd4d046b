#pragma once
// RIPEMD-128 (Dobbertin, Bosselaers, Preneel, 1996; ISO/IEC 10118-3).
#include "md/HlpMDBase.h"

namespace HashLib {

class TRIPEMD128 final : public TMDBase, public IHashAlgorithm {
public:
    TRIPEMD128();
    IHashPtr Clone() const override;
};

} // namespace HashLib
