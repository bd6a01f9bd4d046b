/*
 * SHA-512/256 runs the shared SHA-2 64-bit rounds from its own start value.
 */
#include "md/HlpSHA2_512_256.h"

namespace HashLib {

// 32 bytes: GetResult writes words 0..3 whole and drops words 4..7.
TSHA2_512_256::TSHA2_512_256() : TSHA2_512Base(32) {}

void TSHA2_512_256::Initialize()
{
    State = {0x22312194FC2BF72C, 0x9F555FA3C84C64C2, 0x2393B86B6F53B151, 0x963877195940EABD,
             0x96283EE2A88EFFE3, 0xBE5E1E2553863992, 0x2B0199FC2C85B8AA, 0x0EB72DDC81C52CA2};
    TSHA2_512Base::Initialize();
}

IHashPtr TSHA2_512_256::Clone() const { return CloneOf(*this); }

} // namespace HashLib
