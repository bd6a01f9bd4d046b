/*
 * MD4 compression: each 64-byte block passes through three passes of sixteen steps, and the result
 * is added back into the chaining words. TMD4 hands this function to TMDBase with four state words
 * and a 16-byte digest. TMDBase does the buffering, the padding and the initial values, and calls
 * Compress with runs of whole blocks.
 */
#include "md/HlpMD4.h"

#include "core/HlpBits.h"

namespace HashLib {

namespace {

// Message word and constant go in first, off the critical path. G is the
// majority function, written as two disjoint terms that can be added; the
// terms are arranged so the newest word (b) enters last.
#define MD4_F(a, b, c, d, k, s)                                                                    \
    a += Bits::LoadLE32(p + 4 * (k));                                                              \
    a += ((c ^ d) & b) ^ d;                                                                        \
    a = Bits::RotateLeft32(a, s)
// Pass two: the message word and the pass constant go in first, then the two majority terms, which
// can be added because they never share a set bit.
#define MD4_G(a, b, c, d, k, s)                                                                    \
    a += Bits::LoadLE32(p + 4 * (k)) + 0x5A827999u;                                                \
    a += c & d;                                                                                    \
    a += b & (c ^ d);                                                                              \
    a = Bits::RotateLeft32(a, s)
// Pass three: H is the parity (three-way XOR) of b, c and d, with its own pass constant.
#define MD4_H(a, b, c, d, k, s)                                                                    \
    a += Bits::LoadLE32(p + 4 * (k)) + 0x6ED9EBA1u;                                                \
    a += b ^ (c ^ d);                                                                              \
    a = Bits::RotateLeft32(a, s)

// The message words are read straight from the block, so there is no local
// copy to wipe.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    // The four words stay in locals across all blocks of the run and are written back only once,
    // after the last block.
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        // The chaining values from before this block are kept for the feed-forward at the end.
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

        // Each step updates one word, and the roles rotate a, d, c, b from step to step. Pass one
        // reads the words in order 0 to 15 with shifts 3, 7, 11 and 19.
        MD4_F(a, b, c, d,  0,  3);
        MD4_F(d, a, b, c,  1,  7);
        MD4_F(c, d, a, b,  2, 11);
        MD4_F(b, c, d, a,  3, 19);
        MD4_F(a, b, c, d,  4,  3);
        MD4_F(d, a, b, c,  5,  7);
        MD4_F(c, d, a, b,  6, 11);
        MD4_F(b, c, d, a,  7, 19);
        MD4_F(a, b, c, d,  8,  3);
        MD4_F(d, a, b, c,  9,  7);
        MD4_F(c, d, a, b, 10, 11);
        MD4_F(b, c, d, a, 11, 19);
        MD4_F(a, b, c, d, 12,  3);
        MD4_F(d, a, b, c, 13,  7);
        MD4_F(c, d, a, b, 14, 11);
        MD4_F(b, c, d, a, 15, 19);

        // Pass two reads the words column-wise, 0, 4, 8, 12, 1, 5 and so on, with shifts 3, 5, 9
        // and 13.
        MD4_G(a, b, c, d,  0,  3);
        MD4_G(d, a, b, c,  4,  5);
        MD4_G(c, d, a, b,  8,  9);
        MD4_G(b, c, d, a, 12, 13);
        MD4_G(a, b, c, d,  1,  3);
        MD4_G(d, a, b, c,  5,  5);
        MD4_G(c, d, a, b,  9,  9);
        MD4_G(b, c, d, a, 13, 13);
        MD4_G(a, b, c, d,  2,  3);
        MD4_G(d, a, b, c,  6,  5);
        MD4_G(c, d, a, b, 10,  9);
        MD4_G(b, c, d, a, 14, 13);
        MD4_G(a, b, c, d,  3,  3);
        MD4_G(d, a, b, c,  7,  5);
        MD4_G(c, d, a, b, 11,  9);
        MD4_G(b, c, d, a, 15, 13);

        // Pass three reads the words in bit-reversed index order, 0, 8, 4, 12, 2, 10 and so on,
        // with shifts 3, 9, 11 and 15.
        MD4_H(a, b, c, d,  0,  3);
        MD4_H(d, a, b, c,  8,  9);
        MD4_H(c, d, a, b,  4, 11);
        MD4_H(b, c, d, a, 12, 15);
        MD4_H(a, b, c, d,  2,  3);
        MD4_H(d, a, b, c, 10,  9);
        MD4_H(c, d, a, b,  6, 11);
        MD4_H(b, c, d, a, 14, 15);
        MD4_H(a, b, c, d,  1,  3);
        MD4_H(d, a, b, c,  9,  9);
        MD4_H(c, d, a, b,  5, 11);
        MD4_H(b, c, d, a, 13, 15);
        MD4_H(a, b, c, d,  3,  3);
        MD4_H(d, a, b, c, 11,  9);
        MD4_H(c, d, a, b,  7, 11);
        MD4_H(b, c, d, a, 15, 15);

        // Feed-forward: adding modulo 2^32 to the block's input makes the compression one-way.
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    AState[0] = a;
    AState[1] = b;
    AState[2] = c;
    AState[3] = d;
}

#undef MD4_F
#undef MD4_G
#undef MD4_H

} // namespace

TMD4::TMD4() : TMDBase(4, 16, &Compress) {}

IHashPtr TMD4::Clone() const { return CloneOf(*this); }

} // namespace HashLib
