#pragma once
// RIPEMD-320: RIPEMD-160's two lines kept apart as a double-width state,
// exchanging one register after each round.
#include "md/HlpMDBase.h"

namespace HashLib {

class TRIPEMD320 final : public TMDBase, public IHashAlgorithm {
public:
    TRIPEMD320();
    void Initialize() override;
    IHashPtr Clone() const override;
};

} // namespace HashLib
