#pragma once
// RadioGatun[64]: 64-bit words, 24-byte blocks, a 256-bit digest.
#include "permutation/HlpRadioGatunBase.h"

namespace HashLib {

class TRadioGatun64 : public TRadioGatunBase<uint64_t> {
public:
    TRadioGatun64() = default;
    IHashPtr Clone() const override;
};

} // namespace HashLib
