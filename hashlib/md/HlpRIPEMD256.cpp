/*
 * Runs the double-width, four-register RIPEMD rounds over ABlockCount consecutive 64-byte blocks,
 * holding the left line in State[0..3] and the right in State[4..7]. The swaps between rounds are
 * the only exchange between the lines, and each register adds back only its own start value, so a
 * zero count writes State back unchanged.
 */
#include "md/HlpRIPEMD256.h"

#include "md/HlpRIPEMDSteps.h"

namespace HashLib {

namespace {

// The message words are read straight from the block, so there is no local
// copy to wipe.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3];
    uint32_t aa = AState[4], bb = AState[5], cc = AState[6], dd = AState[7];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, aa0 = aa, bb0 = bb, cc0 = cc, dd0 = dd;

        RMD_ROUND4_1;
        std::swap(a, aa);
        RMD_ROUND4_2;
        std::swap(b, bb);
        RMD_ROUND4_3;
        std::swap(c, cc);
        RMD_ROUND4_4;
        std::swap(d, dd);

        a += a0, b += b0, c += c0, d += d0;
        aa += aa0, bb += bb0, cc += cc0, dd += dd0;
    }
    AState[0] = a;
    AState[1] = b;
    AState[2] = c;
    AState[3] = d;
    AState[4] = aa;
    AState[5] = bb;
    AState[6] = cc;
    AState[7] = dd;
}

} // namespace

TRIPEMD256::TRIPEMD256() : TMDBase(8, 32, &Compress) {}

void TRIPEMD256::Initialize()
{
    // Compress reads State[4..7] as aa, bb, cc and dd, so these values start the right line.
    State[4] = 0x76543210;
    State[5] = 0xFEDCBA98;
    State[6] = 0x89ABCDEF;
    State[7] = 0x01234567;
    TMDBase::Initialize();
}

IHashPtr TRIPEMD256::Clone() const { return CloneOf(*this); }

} // namespace HashLib
