#include "md/HlpRIPEMD160.h"

#include "md/HlpRIPEMDSteps.h"

namespace HashLib {

namespace {

// Both lines written out step by step, interleaved so that the processor
// finds two independent chains. The message words are read straight from
// the block, so there is no local copy to wipe.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3], e = AState[4];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        uint32_t aa = a, bb = b, cc = c, dd = d, ee = e;
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;

        RMD_R5(F1, a, b, c, d, e, 0, 11, 0x00000000);
        RMD_R5(F5, aa, bb, cc, dd, ee, 5,  8, 0x50A28BE6);
        RMD_R5(F1, e, a, b, c, d, 1, 14, 0x00000000);
        RMD_R5(F5, ee, aa, bb, cc, dd, 14,  9, 0x50A28BE6);
        RMD_R5(F1, d, e, a, b, c, 2, 15, 0x00000000);
        RMD_R5(F5, dd, ee, aa, bb, cc, 7,  9, 0x50A28BE6);
        RMD_R5(F1, c, d, e, a, b, 3, 12, 0x00000000);
        RMD_R5(F5, cc, dd, ee, aa, bb, 0, 11, 0x50A28BE6);
        RMD_R5(F1, b, c, d, e, a, 4,  5, 0x00000000);
        RMD_R5(F5, bb, cc, dd, ee, aa, 9, 13, 0x50A28BE6);
        RMD_R5(F1, a, b, c, d, e, 5,  8, 0x00000000);
        RMD_R5(F5, aa, bb, cc, dd, ee, 2, 15, 0x50A28BE6);
        RMD_R5(F1, e, a, b, c, d, 6,  7, 0x00000000);
        RMD_R5(F5, ee, aa, bb, cc, dd, 11, 15, 0x50A28BE6);
        RMD_R5(F1, d, e, a, b, c, 7,  9, 0x00000000);
        RMD_R5(F5, dd, ee, aa, bb, cc, 4,  5, 0x50A28BE6);
        RMD_R5(F1, c, d, e, a, b, 8, 11, 0x00000000);
        RMD_R5(F5, cc, dd, ee, aa, bb, 13,  7, 0x50A28BE6);
        RMD_R5(F1, b, c, d, e, a, 9, 13, 0x00000000);
        RMD_R5(F5, bb, cc, dd, ee, aa, 6,  7, 0x50A28BE6);
        RMD_R5(F1, a, b, c, d, e, 10, 14, 0x00000000);
        RMD_R5(F5, aa, bb, cc, dd, ee, 15,  8, 0x50A28BE6);
        RMD_R5(F1, e, a, b, c, d, 11, 15, 0x00000000);
        RMD_R5(F5, ee, aa, bb, cc, dd, 8, 11, 0x50A28BE6);
        RMD_R5(F1, d, e, a, b, c, 12,  6, 0x00000000);
        RMD_R5(F5, dd, ee, aa, bb, cc, 1, 14, 0x50A28BE6);
        RMD_R5(F1, c, d, e, a, b, 13,  7, 0x00000000);
        RMD_R5(F5, cc, dd, ee, aa, bb, 10, 14, 0x50A28BE6);
        RMD_R5(F1, b, c, d, e, a, 14,  9, 0x00000000);
        RMD_R5(F5, bb, cc, dd, ee, aa, 3, 12, 0x50A28BE6);
        RMD_R5(F1, a, b, c, d, e, 15,  8, 0x00000000);
        RMD_R5(F5, aa, bb, cc, dd, ee, 12,  6, 0x50A28BE6);

        RMD_R5(F2, e, a, b, c, d, 7,  7, 0x5A827999);
        RMD_R5(F4, ee, aa, bb, cc, dd, 6,  9, 0x5C4DD124);
        RMD_R5(F2, d, e, a, b, c, 4,  6, 0x5A827999);
        RMD_R5(F4, dd, ee, aa, bb, cc, 11, 13, 0x5C4DD124);
        RMD_R5(F2, c, d, e, a, b, 13,  8, 0x5A827999);
        RMD_R5(F4, cc, dd, ee, aa, bb, 3, 15, 0x5C4DD124);
        RMD_R5(F2, b, c, d, e, a, 1, 13, 0x5A827999);
        RMD_R5(F4, bb, cc, dd, ee, aa, 7,  7, 0x5C4DD124);
        RMD_R5(F2, a, b, c, d, e, 10, 11, 0x5A827999);
        RMD_R5(F4, aa, bb, cc, dd, ee, 0, 12, 0x5C4DD124);
        RMD_R5(F2, e, a, b, c, d, 6,  9, 0x5A827999);
        RMD_R5(F4, ee, aa, bb, cc, dd, 13,  8, 0x5C4DD124);
        RMD_R5(F2, d, e, a, b, c, 15,  7, 0x5A827999);
        RMD_R5(F4, dd, ee, aa, bb, cc, 5,  9, 0x5C4DD124);
        RMD_R5(F2, c, d, e, a, b, 3, 15, 0x5A827999);
        RMD_R5(F4, cc, dd, ee, aa, bb, 10, 11, 0x5C4DD124);
        RMD_R5(F2, b, c, d, e, a, 12,  7, 0x5A827999);
        RMD_R5(F4, bb, cc, dd, ee, aa, 14,  7, 0x5C4DD124);
        RMD_R5(F2, a, b, c, d, e, 0, 12, 0x5A827999);
        RMD_R5(F4, aa, bb, cc, dd, ee, 15,  7, 0x5C4DD124);
        RMD_R5(F2, e, a, b, c, d, 9, 15, 0x5A827999);
        RMD_R5(F4, ee, aa, bb, cc, dd, 8, 12, 0x5C4DD124);
        RMD_R5(F2, d, e, a, b, c, 5,  9, 0x5A827999);
        RMD_R5(F4, dd, ee, aa, bb, cc, 12,  7, 0x5C4DD124);
        RMD_R5(F2, c, d, e, a, b, 2, 11, 0x5A827999);
        RMD_R5(F4, cc, dd, ee, aa, bb, 4,  6, 0x5C4DD124);
        RMD_R5(F2, b, c, d, e, a, 14,  7, 0x5A827999);
        RMD_R5(F4, bb, cc, dd, ee, aa, 9, 15, 0x5C4DD124);
        RMD_R5(F2, a, b, c, d, e, 11, 13, 0x5A827999);
        RMD_R5(F4, aa, bb, cc, dd, ee, 1, 13, 0x5C4DD124);
        RMD_R5(F2, e, a, b, c, d, 8, 12, 0x5A827999);
        RMD_R5(F4, ee, aa, bb, cc, dd, 2, 11, 0x5C4DD124);

        RMD_R5(F3, d, e, a, b, c, 3, 11, 0x6ED9EBA1);
        RMD_R5(F3, dd, ee, aa, bb, cc, 15,  9, 0x6D703EF3);
        RMD_R5(F3, c, d, e, a, b, 10, 13, 0x6ED9EBA1);
        RMD_R5(F3, cc, dd, ee, aa, bb, 5,  7, 0x6D703EF3);
        RMD_R5(F3, b, c, d, e, a, 14,  6, 0x6ED9EBA1);
        RMD_R5(F3, bb, cc, dd, ee, aa, 1, 15, 0x6D703EF3);
        RMD_R5(F3, a, b, c, d, e, 4,  7, 0x6ED9EBA1);
        RMD_R5(F3, aa, bb, cc, dd, ee, 3, 11, 0x6D703EF3);
        RMD_R5(F3, e, a, b, c, d, 9, 14, 0x6ED9EBA1);
        RMD_R5(F3, ee, aa, bb, cc, dd, 7,  8, 0x6D703EF3);
        RMD_R5(F3, d, e, a, b, c, 15,  9, 0x6ED9EBA1);
        RMD_R5(F3, dd, ee, aa, bb, cc, 14,  6, 0x6D703EF3);
        RMD_R5(F3, c, d, e, a, b, 8, 13, 0x6ED9EBA1);
        RMD_R5(F3, cc, dd, ee, aa, bb, 6,  6, 0x6D703EF3);
        RMD_R5(F3, b, c, d, e, a, 1, 15, 0x6ED9EBA1);
        RMD_R5(F3, bb, cc, dd, ee, aa, 9, 14, 0x6D703EF3);
        RMD_R5(F3, a, b, c, d, e, 2, 14, 0x6ED9EBA1);
        RMD_R5(F3, aa, bb, cc, dd, ee, 11, 12, 0x6D703EF3);
        RMD_R5(F3, e, a, b, c, d, 7,  8, 0x6ED9EBA1);
        RMD_R5(F3, ee, aa, bb, cc, dd, 8, 13, 0x6D703EF3);
        RMD_R5(F3, d, e, a, b, c, 0, 13, 0x6ED9EBA1);
        RMD_R5(F3, dd, ee, aa, bb, cc, 12,  5, 0x6D703EF3);
        RMD_R5(F3, c, d, e, a, b, 6,  6, 0x6ED9EBA1);
        RMD_R5(F3, cc, dd, ee, aa, bb, 2, 14, 0x6D703EF3);
        RMD_R5(F3, b, c, d, e, a, 13,  5, 0x6ED9EBA1);
        RMD_R5(F3, bb, cc, dd, ee, aa, 10, 13, 0x6D703EF3);
        RMD_R5(F3, a, b, c, d, e, 11, 12, 0x6ED9EBA1);
        RMD_R5(F3, aa, bb, cc, dd, ee, 0, 13, 0x6D703EF3);
        RMD_R5(F3, e, a, b, c, d, 5,  7, 0x6ED9EBA1);
        RMD_R5(F3, ee, aa, bb, cc, dd, 4,  7, 0x6D703EF3);
        RMD_R5(F3, d, e, a, b, c, 12,  5, 0x6ED9EBA1);
        RMD_R5(F3, dd, ee, aa, bb, cc, 13,  5, 0x6D703EF3);

        RMD_R5(F4, c, d, e, a, b, 1, 11, 0x8F1BBCDC);
        RMD_R5(F2, cc, dd, ee, aa, bb, 8, 15, 0x7A6D76E9);
        RMD_R5(F4, b, c, d, e, a, 9, 12, 0x8F1BBCDC);
        RMD_R5(F2, bb, cc, dd, ee, aa, 6,  5, 0x7A6D76E9);
        RMD_R5(F4, a, b, c, d, e, 11, 14, 0x8F1BBCDC);
        RMD_R5(F2, aa, bb, cc, dd, ee, 4,  8, 0x7A6D76E9);
        RMD_R5(F4, e, a, b, c, d, 10, 15, 0x8F1BBCDC);
        RMD_R5(F2, ee, aa, bb, cc, dd, 1, 11, 0x7A6D76E9);
        RMD_R5(F4, d, e, a, b, c, 0, 14, 0x8F1BBCDC);
        RMD_R5(F2, dd, ee, aa, bb, cc, 3, 14, 0x7A6D76E9);
        RMD_R5(F4, c, d, e, a, b, 8, 15, 0x8F1BBCDC);
        RMD_R5(F2, cc, dd, ee, aa, bb, 11, 14, 0x7A6D76E9);
        RMD_R5(F4, b, c, d, e, a, 12,  9, 0x8F1BBCDC);
        RMD_R5(F2, bb, cc, dd, ee, aa, 15,  6, 0x7A6D76E9);
        RMD_R5(F4, a, b, c, d, e, 4,  8, 0x8F1BBCDC);
        RMD_R5(F2, aa, bb, cc, dd, ee, 0, 14, 0x7A6D76E9);
        RMD_R5(F4, e, a, b, c, d, 13,  9, 0x8F1BBCDC);
        RMD_R5(F2, ee, aa, bb, cc, dd, 5,  6, 0x7A6D76E9);
        RMD_R5(F4, d, e, a, b, c, 3, 14, 0x8F1BBCDC);
        RMD_R5(F2, dd, ee, aa, bb, cc, 12,  9, 0x7A6D76E9);
        RMD_R5(F4, c, d, e, a, b, 7,  5, 0x8F1BBCDC);
        RMD_R5(F2, cc, dd, ee, aa, bb, 2, 12, 0x7A6D76E9);
        RMD_R5(F4, b, c, d, e, a, 15,  6, 0x8F1BBCDC);
        RMD_R5(F2, bb, cc, dd, ee, aa, 13,  9, 0x7A6D76E9);
        RMD_R5(F4, a, b, c, d, e, 14,  8, 0x8F1BBCDC);
        RMD_R5(F2, aa, bb, cc, dd, ee, 9, 12, 0x7A6D76E9);
        RMD_R5(F4, e, a, b, c, d, 5,  6, 0x8F1BBCDC);
        RMD_R5(F2, ee, aa, bb, cc, dd, 7,  5, 0x7A6D76E9);
        RMD_R5(F4, d, e, a, b, c, 6,  5, 0x8F1BBCDC);
        RMD_R5(F2, dd, ee, aa, bb, cc, 10, 15, 0x7A6D76E9);
        RMD_R5(F4, c, d, e, a, b, 2, 12, 0x8F1BBCDC);
        RMD_R5(F2, cc, dd, ee, aa, bb, 14,  8, 0x7A6D76E9);

        RMD_R5(F5, b, c, d, e, a, 4,  9, 0xA953FD4E);
        RMD_R5(F1, bb, cc, dd, ee, aa, 12,  8, 0x00000000);
        RMD_R5(F5, a, b, c, d, e, 0, 15, 0xA953FD4E);
        RMD_R5(F1, aa, bb, cc, dd, ee, 15,  5, 0x00000000);
        RMD_R5(F5, e, a, b, c, d, 5,  5, 0xA953FD4E);
        RMD_R5(F1, ee, aa, bb, cc, dd, 10, 12, 0x00000000);
        RMD_R5(F5, d, e, a, b, c, 9, 11, 0xA953FD4E);
        RMD_R5(F1, dd, ee, aa, bb, cc, 4,  9, 0x00000000);
        RMD_R5(F5, c, d, e, a, b, 7,  6, 0xA953FD4E);
        RMD_R5(F1, cc, dd, ee, aa, bb, 1, 12, 0x00000000);
        RMD_R5(F5, b, c, d, e, a, 12,  8, 0xA953FD4E);
        RMD_R5(F1, bb, cc, dd, ee, aa, 5,  5, 0x00000000);
        RMD_R5(F5, a, b, c, d, e, 2, 13, 0xA953FD4E);
        RMD_R5(F1, aa, bb, cc, dd, ee, 8, 14, 0x00000000);
        RMD_R5(F5, e, a, b, c, d, 10, 12, 0xA953FD4E);
        RMD_R5(F1, ee, aa, bb, cc, dd, 7,  6, 0x00000000);
        RMD_R5(F5, d, e, a, b, c, 14,  5, 0xA953FD4E);
        RMD_R5(F1, dd, ee, aa, bb, cc, 6,  8, 0x00000000);
        RMD_R5(F5, c, d, e, a, b, 1, 12, 0xA953FD4E);
        RMD_R5(F1, cc, dd, ee, aa, bb, 2, 13, 0x00000000);
        RMD_R5(F5, b, c, d, e, a, 3, 13, 0xA953FD4E);
        RMD_R5(F1, bb, cc, dd, ee, aa, 13,  6, 0x00000000);
        RMD_R5(F5, a, b, c, d, e, 8, 14, 0xA953FD4E);
        RMD_R5(F1, aa, bb, cc, dd, ee, 14,  5, 0x00000000);
        RMD_R5(F5, e, a, b, c, d, 11, 11, 0xA953FD4E);
        RMD_R5(F1, ee, aa, bb, cc, dd, 0, 15, 0x00000000);
        RMD_R5(F5, d, e, a, b, c, 6,  8, 0xA953FD4E);
        RMD_R5(F1, dd, ee, aa, bb, cc, 3, 13, 0x00000000);
        RMD_R5(F5, c, d, e, a, b, 15,  5, 0xA953FD4E);
        RMD_R5(F1, cc, dd, ee, aa, bb, 9, 11, 0x00000000);
        RMD_R5(F5, b, c, d, e, a, 13,  6, 0xA953FD4E);
        RMD_R5(F1, bb, cc, dd, ee, aa, 11, 11, 0x00000000);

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
