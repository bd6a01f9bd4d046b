/*
 * SHA-256: the shared engine with a 32-byte digest, so all eight words are output, plus its start
 * words.
 */
#include "md/HlpSHA2_256.h"

namespace HashLib {

TSHA2_256::TSHA2_256() : TSHA2_256Base(32) {}

void TSHA2_256::Initialize()
{
    State = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
    TSHA2_256Base::Initialize();
}

IHashPtr TSHA2_256::Clone() const { return CloneOf(*this); }

} // namespace HashLib
