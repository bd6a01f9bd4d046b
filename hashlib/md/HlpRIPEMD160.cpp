#include "md/HlpRIPEMD160.h"

#include "md/HlpRIPEMDSteps.h"

namespace HashLib {

namespace {

// The message words are read straight from the block, so there is no local
// copy to wipe.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3], e = AState[4];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        uint32_t aa = a, bb = b, cc = c, dd = d, ee = e;
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;

        RMD_ROUND5_1;
        RMD_ROUND5_2;
        RMD_ROUND5_3;
        RMD_ROUND5_4;
        RMD_ROUND5_5;

        // The lines meet crosswise.
        const uint32_t na = b0 + c + dd, nb = c0 + d + ee, nc = d0 + e + aa, nd = e0 + a + bb, ne = a0 + b + cc;
        a = na, b = nb, c = nc, d = nd, e = ne;
    }
    AState[0] = a;
    AState[1] = b;
    AState[2] = c;
    AState[3] = d;
    AState[4] = e;
}

} // namespace

TRIPEMD160::TRIPEMD160() : TMDBase(5, 20, &Compress) {}

void TRIPEMD160::Initialize()
{
    State[4] = 0xC3D2E1F0;
    TMDBase::Initialize();
}

IHashPtr TRIPEMD160::Clone() const { return CloneOf(*this); }

} // namespace HashLib
