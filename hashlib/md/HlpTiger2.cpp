/*
 * Builds Tiger2 on TTigerBase, passing 0x80 as the first padding byte, and defines three
 * fixed-size variants through the leaf macro.
 */
#include "md/HlpTiger2.h"

namespace HashLib {

TTiger2::TTiger2(int32_t AHashSize, uint8_t AHashRound) : TTigerBase("TTiger2", 0x80, AHashSize, AHashRound) {}

IHashPtr TTiger2::Clone() const
{
    CheckHashRound();
    return CloneOf(*this);
}

HLP_TIGER_LEAF_BODY(TTiger2_128, TTiger2, 16)
HLP_TIGER_LEAF_BODY(TTiger2_160, TTiger2, 20)
HLP_TIGER_LEAF_BODY(TTiger2_192, TTiger2, 24)

} // namespace HashLib
