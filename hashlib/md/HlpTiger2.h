#pragma once
// Tiger2: Tiger with the MD-style first padding byte 0x80.
#include "md/HlpTiger.h"

namespace HashLib {

class TTiger2 : public TTigerBase {
public:
    TTiger2(int32_t AHashSize, uint8_t AHashRound);
    IHashPtr Clone() const override;
};

HLP_TIGER_LEAF(TTiger2_128, TTiger2)
HLP_TIGER_LEAF(TTiger2_160, TTiger2)
HLP_TIGER_LEAF(TTiger2_192, TTiger2)

} // namespace HashLib
