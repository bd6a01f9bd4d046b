/*
 * Runs the double-width, five-register RIPEMD rounds over ABlockCount consecutive 64-byte blocks,
 * holding the left line in State[0..4] and the right in State[5..9]. One register is exchanged
 * between the lines after each round, and each register adds back only its own start value, so a
 * zero count writes State back unchanged.
 */
#include "md/HlpRIPEMD320.h"

#include "md/HlpRIPEMDSteps.h"

namespace HashLib {

namespace {

// The message words are read straight from the block, so there is no local
// copy to wipe.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3], e = AState[4];
    uint32_t aa = AState[5], bb = AState[6], cc = AState[7], dd = AState[8], ee = AState[9];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;
        const uint32_t aa0 = aa, bb0 = bb, cc0 = cc, dd0 = dd, ee0 = ee;

        RMD_ROUND5_1;
        std::swap(a, aa);
        RMD_ROUND5_2;
        std::swap(b, bb);
        RMD_ROUND5_3;
        std::swap(c, cc);
        RMD_ROUND5_4;
        std::swap(d, dd);
        RMD_ROUND5_5;
        std::swap(e, ee);

        a += a0, b += b0, c += c0, d += d0, e += e0;
        aa += aa0, bb += bb0, cc += cc0, dd += dd0, ee += ee0;
    }
    AState[0] = a;
    AState[1] = b;
    AState[2] = c;
    AState[3] = d;
    AState[4] = e;
    AState[5] = aa;
    AState[6] = bb;
    AState[7] = cc;
    AState[8] = dd;
    AState[9] = ee;
}

} // namespace

// 10 is the number of State words Compress reads and writes; 40 is those ten 32-bit words in
// bytes.
TRIPEMD320::TRIPEMD320() : TMDBase(10, 40, &Compress) {}

void TRIPEMD320::Initialize()
{
    // State[4] starts e of the left line; State[5..9] start aa to ee, in the order Compress reads
    // them.
    State[4] = 0xC3D2E1F0;
    State[5] = 0x76543210;
    State[6] = 0xFEDCBA98;
    State[7] = 0x89ABCDEF;
    State[8] = 0x01234567;
    State[9] = 0x3C2D1E0F;
    TMDBase::Initialize();
}

IHashPtr TRIPEMD320::Clone() const { return CloneOf(*this); }

} // namespace HashLib
