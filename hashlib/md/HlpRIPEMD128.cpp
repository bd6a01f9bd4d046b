#include "md/HlpRIPEMD128.h"

#include "md/HlpRIPEMDSteps.h"

namespace HashLib {

namespace {

// The message words are read straight from the block, so there is no local
// copy to wipe.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        uint32_t aa = a, bb = b, cc = c, dd = d;
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

        RMD_ROUND4_1;
        RMD_ROUND4_2;
        RMD_ROUND4_3;
        RMD_ROUND4_4;

        // The lines meet crosswise.
        const uint32_t na = b0 + c + dd, nb = c0 + d + aa, nc = d0 + a + bb, nd = a0 + b + cc;
        a = na, b = nb, c = nc, d = nd;
    }
    AState[0] = a;
    AState[1] = b;
    AState[2] = c;
    AState[3] = d;
}

} // namespace

TRIPEMD128::TRIPEMD128() : TMDBase(4, 16, &Compress) {}

IHashPtr TRIPEMD128::Clone() const { return CloneOf(*this); }

} // namespace HashLib
