#include "md/HlpRIPEMD256.h"

#include "md/HlpRIPEMDSteps.h"

namespace HashLib {

namespace {

// Both lines written out step by step, interleaved so that the processor
// finds two independent chains. The message words are read straight from
// the block, so there is no local copy to wipe.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3];
    uint32_t aa = AState[4], bb = AState[5], cc = AState[6], dd = AState[7];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, aa0 = aa, bb0 = bb, cc0 = cc, dd0 = dd;

        RMD_R4(F1, a, b, c, d, 0, 11, 0x00000000);
        RMD_R4(F4, aa, bb, cc, dd, 5,  8, 0x50A28BE6);
        RMD_R4(F1, d, a, b, c, 1, 14, 0x00000000);
        RMD_R4(F4, dd, aa, bb, cc, 14,  9, 0x50A28BE6);
        RMD_R4(F1, c, d, a, b, 2, 15, 0x00000000);
        RMD_R4(F4, cc, dd, aa, bb, 7,  9, 0x50A28BE6);
        RMD_R4(F1, b, c, d, a, 3, 12, 0x00000000);
        RMD_R4(F4, bb, cc, dd, aa, 0, 11, 0x50A28BE6);
        RMD_R4(F1, a, b, c, d, 4,  5, 0x00000000);
        RMD_R4(F4, aa, bb, cc, dd, 9, 13, 0x50A28BE6);
        RMD_R4(F1, d, a, b, c, 5,  8, 0x00000000);
        RMD_R4(F4, dd, aa, bb, cc, 2, 15, 0x50A28BE6);
        RMD_R4(F1, c, d, a, b, 6,  7, 0x00000000);
        RMD_R4(F4, cc, dd, aa, bb, 11, 15, 0x50A28BE6);
        RMD_R4(F1, b, c, d, a, 7,  9, 0x00000000);
        RMD_R4(F4, bb, cc, dd, aa, 4,  5, 0x50A28BE6);
        RMD_R4(F1, a, b, c, d, 8, 11, 0x00000000);
        RMD_R4(F4, aa, bb, cc, dd, 13,  7, 0x50A28BE6);
        RMD_R4(F1, d, a, b, c, 9, 13, 0x00000000);
        RMD_R4(F4, dd, aa, bb, cc, 6,  7, 0x50A28BE6);
        RMD_R4(F1, c, d, a, b, 10, 14, 0x00000000);
        RMD_R4(F4, cc, dd, aa, bb, 15,  8, 0x50A28BE6);
        RMD_R4(F1, b, c, d, a, 11, 15, 0x00000000);
        RMD_R4(F4, bb, cc, dd, aa, 8, 11, 0x50A28BE6);
        RMD_R4(F1, a, b, c, d, 12,  6, 0x00000000);
        RMD_R4(F4, aa, bb, cc, dd, 1, 14, 0x50A28BE6);
        RMD_R4(F1, d, a, b, c, 13,  7, 0x00000000);
        RMD_R4(F4, dd, aa, bb, cc, 10, 14, 0x50A28BE6);
        RMD_R4(F1, c, d, a, b, 14,  9, 0x00000000);
        RMD_R4(F4, cc, dd, aa, bb, 3, 12, 0x50A28BE6);
        RMD_R4(F1, b, c, d, a, 15,  8, 0x00000000);
        RMD_R4(F4, bb, cc, dd, aa, 12,  6, 0x50A28BE6);
        std::swap(a, aa);

        RMD_R4(F2, a, b, c, d, 7,  7, 0x5A827999);
        RMD_R4(F3, aa, bb, cc, dd, 6,  9, 0x5C4DD124);
        RMD_R4(F2, d, a, b, c, 4,  6, 0x5A827999);
        RMD_R4(F3, dd, aa, bb, cc, 11, 13, 0x5C4DD124);
        RMD_R4(F2, c, d, a, b, 13,  8, 0x5A827999);
        RMD_R4(F3, cc, dd, aa, bb, 3, 15, 0x5C4DD124);
        RMD_R4(F2, b, c, d, a, 1, 13, 0x5A827999);
        RMD_R4(F3, bb, cc, dd, aa, 7,  7, 0x5C4DD124);
        RMD_R4(F2, a, b, c, d, 10, 11, 0x5A827999);
        RMD_R4(F3, aa, bb, cc, dd, 0, 12, 0x5C4DD124);
        RMD_R4(F2, d, a, b, c, 6,  9, 0x5A827999);
        RMD_R4(F3, dd, aa, bb, cc, 13,  8, 0x5C4DD124);
        RMD_R4(F2, c, d, a, b, 15,  7, 0x5A827999);
        RMD_R4(F3, cc, dd, aa, bb, 5,  9, 0x5C4DD124);
        RMD_R4(F2, b, c, d, a, 3, 15, 0x5A827999);
        RMD_R4(F3, bb, cc, dd, aa, 10, 11, 0x5C4DD124);
        RMD_R4(F2, a, b, c, d, 12,  7, 0x5A827999);
        RMD_R4(F3, aa, bb, cc, dd, 14,  7, 0x5C4DD124);
        RMD_R4(F2, d, a, b, c, 0, 12, 0x5A827999);
        RMD_R4(F3, dd, aa, bb, cc, 15,  7, 0x5C4DD124);
        RMD_R4(F2, c, d, a, b, 9, 15, 0x5A827999);
        RMD_R4(F3, cc, dd, aa, bb, 8, 12, 0x5C4DD124);
        RMD_R4(F2, b, c, d, a, 5,  9, 0x5A827999);
        RMD_R4(F3, bb, cc, dd, aa, 12,  7, 0x5C4DD124);
        RMD_R4(F2, a, b, c, d, 2, 11, 0x5A827999);
        RMD_R4(F3, aa, bb, cc, dd, 4,  6, 0x5C4DD124);
        RMD_R4(F2, d, a, b, c, 14,  7, 0x5A827999);
        RMD_R4(F3, dd, aa, bb, cc, 9, 15, 0x5C4DD124);
        RMD_R4(F2, c, d, a, b, 11, 13, 0x5A827999);
        RMD_R4(F3, cc, dd, aa, bb, 1, 13, 0x5C4DD124);
        RMD_R4(F2, b, c, d, a, 8, 12, 0x5A827999);
        RMD_R4(F3, bb, cc, dd, aa, 2, 11, 0x5C4DD124);
        std::swap(b, bb);

        RMD_R4(F3, a, b, c, d, 3, 11, 0x6ED9EBA1);
        RMD_R4(F2, aa, bb, cc, dd, 15,  9, 0x6D703EF3);
        RMD_R4(F3, d, a, b, c, 10, 13, 0x6ED9EBA1);
        RMD_R4(F2, dd, aa, bb, cc, 5,  7, 0x6D703EF3);
        RMD_R4(F3, c, d, a, b, 14,  6, 0x6ED9EBA1);
        RMD_R4(F2, cc, dd, aa, bb, 1, 15, 0x6D703EF3);
        RMD_R4(F3, b, c, d, a, 4,  7, 0x6ED9EBA1);
        RMD_R4(F2, bb, cc, dd, aa, 3, 11, 0x6D703EF3);
        RMD_R4(F3, a, b, c, d, 9, 14, 0x6ED9EBA1);
        RMD_R4(F2, aa, bb, cc, dd, 7,  8, 0x6D703EF3);
        RMD_R4(F3, d, a, b, c, 15,  9, 0x6ED9EBA1);
        RMD_R4(F2, dd, aa, bb, cc, 14,  6, 0x6D703EF3);
        RMD_R4(F3, c, d, a, b, 8, 13, 0x6ED9EBA1);
        RMD_R4(F2, cc, dd, aa, bb, 6,  6, 0x6D703EF3);
        RMD_R4(F3, b, c, d, a, 1, 15, 0x6ED9EBA1);
        RMD_R4(F2, bb, cc, dd, aa, 9, 14, 0x6D703EF3);
        RMD_R4(F3, a, b, c, d, 2, 14, 0x6ED9EBA1);
        RMD_R4(F2, aa, bb, cc, dd, 11, 12, 0x6D703EF3);
        RMD_R4(F3, d, a, b, c, 7,  8, 0x6ED9EBA1);
        RMD_R4(F2, dd, aa, bb, cc, 8, 13, 0x6D703EF3);
        RMD_R4(F3, c, d, a, b, 0, 13, 0x6ED9EBA1);
        RMD_R4(F2, cc, dd, aa, bb, 12,  5, 0x6D703EF3);
        RMD_R4(F3, b, c, d, a, 6,  6, 0x6ED9EBA1);
        RMD_R4(F2, bb, cc, dd, aa, 2, 14, 0x6D703EF3);
        RMD_R4(F3, a, b, c, d, 13,  5, 0x6ED9EBA1);
        RMD_R4(F2, aa, bb, cc, dd, 10, 13, 0x6D703EF3);
        RMD_R4(F3, d, a, b, c, 11, 12, 0x6ED9EBA1);
        RMD_R4(F2, dd, aa, bb, cc, 0, 13, 0x6D703EF3);
        RMD_R4(F3, c, d, a, b, 5,  7, 0x6ED9EBA1);
        RMD_R4(F2, cc, dd, aa, bb, 4,  7, 0x6D703EF3);
        RMD_R4(F3, b, c, d, a, 12,  5, 0x6ED9EBA1);
        RMD_R4(F2, bb, cc, dd, aa, 13,  5, 0x6D703EF3);
        std::swap(c, cc);

        RMD_R4(F4, a, b, c, d, 1, 11, 0x8F1BBCDC);
        RMD_R4(F1, aa, bb, cc, dd, 8, 15, 0x00000000);
        RMD_R4(F4, d, a, b, c, 9, 12, 0x8F1BBCDC);
        RMD_R4(F1, dd, aa, bb, cc, 6,  5, 0x00000000);
        RMD_R4(F4, c, d, a, b, 11, 14, 0x8F1BBCDC);
        RMD_R4(F1, cc, dd, aa, bb, 4,  8, 0x00000000);
        RMD_R4(F4, b, c, d, a, 10, 15, 0x8F1BBCDC);
        RMD_R4(F1, bb, cc, dd, aa, 1, 11, 0x00000000);
        RMD_R4(F4, a, b, c, d, 0, 14, 0x8F1BBCDC);
        RMD_R4(F1, aa, bb, cc, dd, 3, 14, 0x00000000);
        RMD_R4(F4, d, a, b, c, 8, 15, 0x8F1BBCDC);
        RMD_R4(F1, dd, aa, bb, cc, 11, 14, 0x00000000);
        RMD_R4(F4, c, d, a, b, 12,  9, 0x8F1BBCDC);
        RMD_R4(F1, cc, dd, aa, bb, 15,  6, 0x00000000);
        RMD_R4(F4, b, c, d, a, 4,  8, 0x8F1BBCDC);
        RMD_R4(F1, bb, cc, dd, aa, 0, 14, 0x00000000);
        RMD_R4(F4, a, b, c, d, 13,  9, 0x8F1BBCDC);
        RMD_R4(F1, aa, bb, cc, dd, 5,  6, 0x00000000);
        RMD_R4(F4, d, a, b, c, 3, 14, 0x8F1BBCDC);
        RMD_R4(F1, dd, aa, bb, cc, 12,  9, 0x00000000);
        RMD_R4(F4, c, d, a, b, 7,  5, 0x8F1BBCDC);
        RMD_R4(F1, cc, dd, aa, bb, 2, 12, 0x00000000);
        RMD_R4(F4, b, c, d, a, 15,  6, 0x8F1BBCDC);
        RMD_R4(F1, bb, cc, dd, aa, 13,  9, 0x00000000);
        RMD_R4(F4, a, b, c, d, 14,  8, 0x8F1BBCDC);
        RMD_R4(F1, aa, bb, cc, dd, 9, 12, 0x00000000);
        RMD_R4(F4, d, a, b, c, 5,  6, 0x8F1BBCDC);
        RMD_R4(F1, dd, aa, bb, cc, 7,  5, 0x00000000);
        RMD_R4(F4, c, d, a, b, 6,  5, 0x8F1BBCDC);
        RMD_R4(F1, cc, dd, aa, bb, 10, 15, 0x00000000);
        RMD_R4(F4, b, c, d, a, 2, 12, 0x8F1BBCDC);
        RMD_R4(F1, bb, cc, dd, aa, 14,  8, 0x00000000);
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
    State[4] = 0x76543210;
    State[5] = 0xFEDCBA98;
    State[6] = 0x89ABCDEF;
    State[7] = 0x01234567;
    TMDBase::Initialize();
}

IHashPtr TRIPEMD256::Clone() const { return CloneOf(*this); }

} // namespace HashLib
