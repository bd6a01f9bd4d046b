/*
 * SHA-384 runs the shared SHA-2 64-bit rounds from its own start value.
 */
#include "md/HlpSHA2_384.h"

namespace HashLib {

// 48 bytes: GetResult writes state words 0..5 and drops words 6 and 7.
TSHA2_384::TSHA2_384() : TSHA2_512Base(48) {}

void TSHA2_384::Initialize()
{
    State = {0xCBBB9D5DC1059ED8, 0x629A292A367CD507, 0x9159015A3070DD17, 0x152FECD8F70E5939,
             0x67332667FFC00B31, 0x8EB44A8768581511, 0xDB0C2E0D64F98FA7, 0x47B5481DBEFA4FA4};
    TSHA2_512Base::Initialize();
}

IHashPtr TSHA2_384::Clone() const { return CloneOf(*this); }

} // namespace HashLib
