#pragma once
// RIPEMD-256: RIPEMD-128's two lines kept apart as a double-width state,
// exchanging one register after each round.
#include "md/HlpMDBase.h"

namespace HashLib {

class TRIPEMD256 final : public TMDBase, public IHashAlgorithm {
public:
    TRIPEMD256();
    void Initialize() override;
    IHashPtr Clone() const override;
};

} // namespace HashLib
