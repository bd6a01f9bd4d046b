/*
 * SHA-224: the shared 256-bit engine with a 28-byte digest and its own eight start words.
 */
#include "md/HlpSHA2_224.h"

namespace HashLib {

TSHA2_224::TSHA2_224() : TSHA2_256Base(28) {}

void TSHA2_224::Initialize()
{
    State = {0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939, 0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4};
    TSHA2_256Base::Initialize();
}

IHashPtr TSHA2_224::Clone() const { return CloneOf(*this); }

} // namespace HashLib
