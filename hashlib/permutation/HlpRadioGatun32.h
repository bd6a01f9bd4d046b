#pragma once
// RadioGatun[32]: 32-bit words, 12-byte blocks, a 256-bit digest.
#include "permutation/HlpRadioGatunBase.h"

namespace HashLib {

class TRadioGatun32 : public TRadioGatunBase<uint32_t> {
public:
    TRadioGatun32() = default;
    IHashPtr Clone() const override;
};

} // namespace HashLib
