/*
 * SHA-512 runs the shared SHA-2 64-bit rounds from its own start value.
 */
#include "md/HlpSHA2_512.h"

namespace HashLib {

// 64 bytes: GetResult writes all eight state words, so nothing is dropped.
TSHA2_512::TSHA2_512() : TSHA2_512Base(64) {}

void TSHA2_512::Initialize()
{
    State = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1,
             0x510E527FADE682D1, 0x9B05688C2B3E6C1F, 0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};
    TSHA2_512Base::Initialize();
}

IHashPtr TSHA2_512::Clone() const { return CloneOf(*this); }

} // namespace HashLib
