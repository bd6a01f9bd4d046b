/*
 * Computes five-pass HAVAL digests of 16 to 32 bytes. Compress5 runs 160 unrolled steps over each
 * 128-byte block, holds the eight state words in locals, and adds the block's starting values back
 * at the end. THaval owns the state, loads the initial value, appends the padding and length
 * trailer in Finish, and in GetResult folds a copy of the 256-bit state down to the digest length.
 * THaval5 binds the block hooks to Compress5, and each leaf class fixes only the digest size; the
 * constructor merely sizes the state and Initialize fills it.
 */
#include "md/HlpHaval.h"

#include "core/HlpBits.h"

#include <cstring>

namespace HashLib {

namespace {

// The Boolean functions F1..F5 with their arguments named x6..x0 as
// published, each rewritten as F0 ^ (n & D) around n, the argument that the
// permutation of its pass fills with the register the previous step wrote:
// only the last AND and XOR wait for it.
#define HAVAL_F1(x6, x5, x4, x3, x2, x1, x0) ((((x0) ^ ((x1) & ((x4) ^ (x0)))) ^ ((x2) & (x5))) ^ ((x3) & (x6)))
#define HAVAL_F2(x6, x5, x4, x3, x2, x1, x0)                                                       \
    (((((((x4) & (x5)) ^ (x1) ^ (x6) ^ (x0)) & (x2)) ^ (x0)) ^ ((x4) & ((x1) ^ (x5)))) ^              \
     ((x3) & (((x1) & (x2)) ^ (x5))))
#define HAVAL_F3(x6, x5, x4, x3, x2, x1, x0)                                                       \
    ((((((((x1) & (x2)) ^ (x6) ^ (x0)) & (x3)) ^ (x0)) ^ ((x2) & (x5)))) ^ ((x4) & (x1)))
#define HAVAL_F4(x6, x5, x4, x3, x2, x1, x0)                                                       \
    ((((((((x3) | (x6)) ^ (x1) ^ (x5) ^ (x0)) & (x4)) ^ (x0)) ^ ((x3) & ((x5) ^ (x6))))) ^            \
     ((x2) & (((x1) & (x3)) ^ (x6) ^ ((x4) & (x5)))))
#define HAVAL_F5(x6, x5, x4, x3, x2, x1, x0)                                                       \
    ((((((x0) & ~(((x1) & (x2) & (x3)) ^ (x5))) ^ ((x2) & (x5))) ^ ((x3) & (x6)))) ^ ((x4) & (x1)))

// The five-pass permutations phi(5,1) .. phi(5,5) applied before each function.
#define HAVAL_P1(x6, x5, x4, x3, x2, x1, x0) HAVAL_F1(x3, x4, x1, x0, x5, x2, x6)
// In P1 to P5 the x0 argument, which every step from the second on fills with the register the
// step before wrote, lands on F1's x3, F2's x3, F3's x4, F4's x2 and F5's x4. In each F that
// parameter appears only in the final ANDed term.
#define HAVAL_P2(x6, x5, x4, x3, x2, x1, x0) HAVAL_F2(x6, x2, x1, x0, x3, x4, x5)
#define HAVAL_P3(x6, x5, x4, x3, x2, x1, x0) HAVAL_F3(x2, x6, x0, x4, x3, x1, x5)
#define HAVAL_P4(x6, x5, x4, x3, x2, x1, x0) HAVAL_F4(x1, x5, x3, x2, x0, x4, x6)
#define HAVAL_P5(x6, x5, x4, x3, x2, x1, x0) HAVAL_F5(x2, x5, x0, x6, x4, x3, x1)

// Word and constant first: they do not depend on the previous step.
#define HAVAL_STEP(P, x7, x6, x5, x4, x3, x2, x1, x0, w, k)                                        \
    x7 = Bits::RotateRight32(x7, 11) + (Bits::LoadLE32(p + 4 * (w)) + (k));                        \
    x7 += Bits::RotateRight32(P(x6, x5, x4, x3, x2, x1, x0), 7)

// Five passes of 32 steps; the constants of passes 2 to 5 are the 128 words
// of the fraction of pi that follow the eight of the initial value. The
// message words are read straight from the block: no local copy to wipe.
void Compress5(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    // The eight words stay in locals across all blocks and are stored back only once at the end.
    // With ABlockCount 0 the loop is skipped and the state is written back unchanged.
    uint32_t t0 = AState[0], t1 = AState[1], t2 = AState[2], t3 = AState[3];
    uint32_t t4 = AState[4], t5 = AState[5], t6 = AState[6], t7 = AState[7];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 128) {
        // These are this block's starting values, which are added back after the 160 steps.
        const uint32_t s0 = t0, s1 = t1, s2 = t2, s3 = t3, s4 = t4, s5 = t5, s6 = t6, s7 = t7;

        // Each step writes the register named first, and the list then rotates by one, so t7, t6,
        // ..., t0 are written in turn and the pattern repeats every eight steps. Pass 1 adds no
        // constant and reads words 0 to 31 in order, each a little-endian load at p + 4 × w.
        HAVAL_STEP(HAVAL_P1, t7, t6, t5, t4, t3, t2, t1, t0,  0, 0);
        HAVAL_STEP(HAVAL_P1, t6, t5, t4, t3, t2, t1, t0, t7,  1, 0);
        HAVAL_STEP(HAVAL_P1, t5, t4, t3, t2, t1, t0, t7, t6,  2, 0);
        HAVAL_STEP(HAVAL_P1, t4, t3, t2, t1, t0, t7, t6, t5,  3, 0);
        HAVAL_STEP(HAVAL_P1, t3, t2, t1, t0, t7, t6, t5, t4,  4, 0);
        HAVAL_STEP(HAVAL_P1, t2, t1, t0, t7, t6, t5, t4, t3,  5, 0);
        HAVAL_STEP(HAVAL_P1, t1, t0, t7, t6, t5, t4, t3, t2,  6, 0);
        HAVAL_STEP(HAVAL_P1, t0, t7, t6, t5, t4, t3, t2, t1,  7, 0);
        HAVAL_STEP(HAVAL_P1, t7, t6, t5, t4, t3, t2, t1, t0,  8, 0);
        HAVAL_STEP(HAVAL_P1, t6, t5, t4, t3, t2, t1, t0, t7,  9, 0);
        HAVAL_STEP(HAVAL_P1, t5, t4, t3, t2, t1, t0, t7, t6, 10, 0);
        HAVAL_STEP(HAVAL_P1, t4, t3, t2, t1, t0, t7, t6, t5, 11, 0);
        HAVAL_STEP(HAVAL_P1, t3, t2, t1, t0, t7, t6, t5, t4, 12, 0);
        HAVAL_STEP(HAVAL_P1, t2, t1, t0, t7, t6, t5, t4, t3, 13, 0);
        HAVAL_STEP(HAVAL_P1, t1, t0, t7, t6, t5, t4, t3, t2, 14, 0);
        HAVAL_STEP(HAVAL_P1, t0, t7, t6, t5, t4, t3, t2, t1, 15, 0);
        HAVAL_STEP(HAVAL_P1, t7, t6, t5, t4, t3, t2, t1, t0, 16, 0);
        HAVAL_STEP(HAVAL_P1, t6, t5, t4, t3, t2, t1, t0, t7, 17, 0);
        HAVAL_STEP(HAVAL_P1, t5, t4, t3, t2, t1, t0, t7, t6, 18, 0);
        HAVAL_STEP(HAVAL_P1, t4, t3, t2, t1, t0, t7, t6, t5, 19, 0);
        HAVAL_STEP(HAVAL_P1, t3, t2, t1, t0, t7, t6, t5, t4, 20, 0);
        HAVAL_STEP(HAVAL_P1, t2, t1, t0, t7, t6, t5, t4, t3, 21, 0);
        HAVAL_STEP(HAVAL_P1, t1, t0, t7, t6, t5, t4, t3, t2, 22, 0);
        HAVAL_STEP(HAVAL_P1, t0, t7, t6, t5, t4, t3, t2, t1, 23, 0);
        HAVAL_STEP(HAVAL_P1, t7, t6, t5, t4, t3, t2, t1, t0, 24, 0);
        HAVAL_STEP(HAVAL_P1, t6, t5, t4, t3, t2, t1, t0, t7, 25, 0);
        HAVAL_STEP(HAVAL_P1, t5, t4, t3, t2, t1, t0, t7, t6, 26, 0);
        HAVAL_STEP(HAVAL_P1, t4, t3, t2, t1, t0, t7, t6, t5, 27, 0);
        HAVAL_STEP(HAVAL_P1, t3, t2, t1, t0, t7, t6, t5, t4, 28, 0);
        HAVAL_STEP(HAVAL_P1, t2, t1, t0, t7, t6, t5, t4, t3, 29, 0);
        HAVAL_STEP(HAVAL_P1, t1, t0, t7, t6, t5, t4, t3, t2, 30, 0);
        HAVAL_STEP(HAVAL_P1, t0, t7, t6, t5, t4, t3, t2, t1, 31, 0);

        // From pass 2 on the words come in a permuted order (this pass starts with 5, 14, 26) and
        // every step adds its own constant. The register rotation continues unbroken from pass 1,
        // because 32 steps are four full cycles of eight, so this step writes t7 again.
        HAVAL_STEP(HAVAL_P2, t7, t6, t5, t4, t3, t2, t1, t0,  5, 0x452821E6u);
        HAVAL_STEP(HAVAL_P2, t6, t5, t4, t3, t2, t1, t0, t7, 14, 0x38D01377u);
        HAVAL_STEP(HAVAL_P2, t5, t4, t3, t2, t1, t0, t7, t6, 26, 0xBE5466CFu);
        HAVAL_STEP(HAVAL_P2, t4, t3, t2, t1, t0, t7, t6, t5, 18, 0x34E90C6Cu);
        HAVAL_STEP(HAVAL_P2, t3, t2, t1, t0, t7, t6, t5, t4, 11, 0xC0AC29B7u);
        HAVAL_STEP(HAVAL_P2, t2, t1, t0, t7, t6, t5, t4, t3, 28, 0xC97C50DDu);
        HAVAL_STEP(HAVAL_P2, t1, t0, t7, t6, t5, t4, t3, t2,  7, 0x3F84D5B5u);
        HAVAL_STEP(HAVAL_P2, t0, t7, t6, t5, t4, t3, t2, t1, 16, 0xB5470917u);
        HAVAL_STEP(HAVAL_P2, t7, t6, t5, t4, t3, t2, t1, t0,  0, 0x9216D5D9u);
        HAVAL_STEP(HAVAL_P2, t6, t5, t4, t3, t2, t1, t0, t7, 23, 0x8979FB1Bu);
        HAVAL_STEP(HAVAL_P2, t5, t4, t3, t2, t1, t0, t7, t6, 20, 0xD1310BA6u);
        HAVAL_STEP(HAVAL_P2, t4, t3, t2, t1, t0, t7, t6, t5, 22, 0x98DFB5ACu);
        HAVAL_STEP(HAVAL_P2, t3, t2, t1, t0, t7, t6, t5, t4,  1, 0x2FFD72DBu);
        HAVAL_STEP(HAVAL_P2, t2, t1, t0, t7, t6, t5, t4, t3, 10, 0xD01ADFB7u);
        HAVAL_STEP(HAVAL_P2, t1, t0, t7, t6, t5, t4, t3, t2,  4, 0xB8E1AFEDu);
        HAVAL_STEP(HAVAL_P2, t0, t7, t6, t5, t4, t3, t2, t1,  8, 0x6A267E96u);
        HAVAL_STEP(HAVAL_P2, t7, t6, t5, t4, t3, t2, t1, t0, 30, 0xBA7C9045u);
        HAVAL_STEP(HAVAL_P2, t6, t5, t4, t3, t2, t1, t0, t7,  3, 0xF12C7F99u);
        HAVAL_STEP(HAVAL_P2, t5, t4, t3, t2, t1, t0, t7, t6, 21, 0x24A19947u);
        HAVAL_STEP(HAVAL_P2, t4, t3, t2, t1, t0, t7, t6, t5,  9, 0xB3916CF7u);
        HAVAL_STEP(HAVAL_P2, t3, t2, t1, t0, t7, t6, t5, t4, 17, 0x0801F2E2u);
        HAVAL_STEP(HAVAL_P2, t2, t1, t0, t7, t6, t5, t4, t3, 24, 0x858EFC16u);
        HAVAL_STEP(HAVAL_P2, t1, t0, t7, t6, t5, t4, t3, t2, 29, 0x636920D8u);
        HAVAL_STEP(HAVAL_P2, t0, t7, t6, t5, t4, t3, t2, t1,  6, 0x71574E69u);
        HAVAL_STEP(HAVAL_P2, t7, t6, t5, t4, t3, t2, t1, t0, 19, 0xA458FEA3u);
        HAVAL_STEP(HAVAL_P2, t6, t5, t4, t3, t2, t1, t0, t7, 12, 0xF4933D7Eu);
        HAVAL_STEP(HAVAL_P2, t5, t4, t3, t2, t1, t0, t7, t6, 15, 0x0D95748Fu);
        HAVAL_STEP(HAVAL_P2, t4, t3, t2, t1, t0, t7, t6, t5, 13, 0x728EB658u);
        HAVAL_STEP(HAVAL_P2, t3, t2, t1, t0, t7, t6, t5, t4,  2, 0x718BCD58u);
        HAVAL_STEP(HAVAL_P2, t2, t1, t0, t7, t6, t5, t4, t3, 25, 0x82154AEEu);
        HAVAL_STEP(HAVAL_P2, t1, t0, t7, t6, t5, t4, t3, t2, 31, 0x7B54A41Du);
        HAVAL_STEP(HAVAL_P2, t0, t7, t6, t5, t4, t3, t2, t1, 27, 0xC25A59B5u);

        // Pass 3 repeats the pattern with P3 and its own word order and constants.
        HAVAL_STEP(HAVAL_P3, t7, t6, t5, t4, t3, t2, t1, t0, 19, 0x9C30D539u);
        HAVAL_STEP(HAVAL_P3, t6, t5, t4, t3, t2, t1, t0, t7,  9, 0x2AF26013u);
        HAVAL_STEP(HAVAL_P3, t5, t4, t3, t2, t1, t0, t7, t6,  4, 0xC5D1B023u);
        HAVAL_STEP(HAVAL_P3, t4, t3, t2, t1, t0, t7, t6, t5, 20, 0x286085F0u);
        HAVAL_STEP(HAVAL_P3, t3, t2, t1, t0, t7, t6, t5, t4, 28, 0xCA417918u);
        HAVAL_STEP(HAVAL_P3, t2, t1, t0, t7, t6, t5, t4, t3, 17, 0xB8DB38EFu);
        HAVAL_STEP(HAVAL_P3, t1, t0, t7, t6, t5, t4, t3, t2,  8, 0x8E79DCB0u);
        HAVAL_STEP(HAVAL_P3, t0, t7, t6, t5, t4, t3, t2, t1, 22, 0x603A180Eu);
        HAVAL_STEP(HAVAL_P3, t7, t6, t5, t4, t3, t2, t1, t0, 29, 0x6C9E0E8Bu);
        HAVAL_STEP(HAVAL_P3, t6, t5, t4, t3, t2, t1, t0, t7, 14, 0xB01E8A3Eu);
        HAVAL_STEP(HAVAL_P3, t5, t4, t3, t2, t1, t0, t7, t6, 25, 0xD71577C1u);
        HAVAL_STEP(HAVAL_P3, t4, t3, t2, t1, t0, t7, t6, t5, 12, 0xBD314B27u);
        HAVAL_STEP(HAVAL_P3, t3, t2, t1, t0, t7, t6, t5, t4, 24, 0x78AF2FDAu);
        HAVAL_STEP(HAVAL_P3, t2, t1, t0, t7, t6, t5, t4, t3, 30, 0x55605C60u);
        HAVAL_STEP(HAVAL_P3, t1, t0, t7, t6, t5, t4, t3, t2, 16, 0xE65525F3u);
        HAVAL_STEP(HAVAL_P3, t0, t7, t6, t5, t4, t3, t2, t1, 26, 0xAA55AB94u);
        HAVAL_STEP(HAVAL_P3, t7, t6, t5, t4, t3, t2, t1, t0, 31, 0x57489862u);
        HAVAL_STEP(HAVAL_P3, t6, t5, t4, t3, t2, t1, t0, t7, 15, 0x63E81440u);
        HAVAL_STEP(HAVAL_P3, t5, t4, t3, t2, t1, t0, t7, t6,  7, 0x55CA396Au);
        HAVAL_STEP(HAVAL_P3, t4, t3, t2, t1, t0, t7, t6, t5,  3, 0x2AAB10B6u);
        HAVAL_STEP(HAVAL_P3, t3, t2, t1, t0, t7, t6, t5, t4,  1, 0xB4CC5C34u);
        HAVAL_STEP(HAVAL_P3, t2, t1, t0, t7, t6, t5, t4, t3,  0, 0x1141E8CEu);
        HAVAL_STEP(HAVAL_P3, t1, t0, t7, t6, t5, t4, t3, t2, 18, 0xA15486AFu);
        HAVAL_STEP(HAVAL_P3, t0, t7, t6, t5, t4, t3, t2, t1, 27, 0x7C72E993u);
        HAVAL_STEP(HAVAL_P3, t7, t6, t5, t4, t3, t2, t1, t0, 13, 0xB3EE1411u);
        HAVAL_STEP(HAVAL_P3, t6, t5, t4, t3, t2, t1, t0, t7,  6, 0x636FBC2Au);
        HAVAL_STEP(HAVAL_P3, t5, t4, t3, t2, t1, t0, t7, t6, 21, 0x2BA9C55Du);
        HAVAL_STEP(HAVAL_P3, t4, t3, t2, t1, t0, t7, t6, t5, 10, 0x741831F6u);
        HAVAL_STEP(HAVAL_P3, t3, t2, t1, t0, t7, t6, t5, t4, 23, 0xCE5C3E16u);
        HAVAL_STEP(HAVAL_P3, t2, t1, t0, t7, t6, t5, t4, t3, 11, 0x9B87931Eu);
        HAVAL_STEP(HAVAL_P3, t1, t0, t7, t6, t5, t4, t3, t2,  5, 0xAFD6BA33u);
        HAVAL_STEP(HAVAL_P3, t0, t7, t6, t5, t4, t3, t2, t1,  2, 0x6C24CF5Cu);

        HAVAL_STEP(HAVAL_P4, t7, t6, t5, t4, t3, t2, t1, t0, 24, 0x7A325381u);
        HAVAL_STEP(HAVAL_P4, t6, t5, t4, t3, t2, t1, t0, t7,  4, 0x28958677u);
        HAVAL_STEP(HAVAL_P4, t5, t4, t3, t2, t1, t0, t7, t6,  0, 0x3B8F4898u);
        HAVAL_STEP(HAVAL_P4, t4, t3, t2, t1, t0, t7, t6, t5, 14, 0x6B4BB9AFu);
        HAVAL_STEP(HAVAL_P4, t3, t2, t1, t0, t7, t6, t5, t4,  2, 0xC4BFE81Bu);
        HAVAL_STEP(HAVAL_P4, t2, t1, t0, t7, t6, t5, t4, t3,  7, 0x66282193u);
        HAVAL_STEP(HAVAL_P4, t1, t0, t7, t6, t5, t4, t3, t2, 28, 0x61D809CCu);
        HAVAL_STEP(HAVAL_P4, t0, t7, t6, t5, t4, t3, t2, t1, 23, 0xFB21A991u);
        HAVAL_STEP(HAVAL_P4, t7, t6, t5, t4, t3, t2, t1, t0, 26, 0x487CAC60u);
        HAVAL_STEP(HAVAL_P4, t6, t5, t4, t3, t2, t1, t0, t7,  6, 0x5DEC8032u);
        HAVAL_STEP(HAVAL_P4, t5, t4, t3, t2, t1, t0, t7, t6, 30, 0xEF845D5Du);
        HAVAL_STEP(HAVAL_P4, t4, t3, t2, t1, t0, t7, t6, t5, 20, 0xE98575B1u);
        HAVAL_STEP(HAVAL_P4, t3, t2, t1, t0, t7, t6, t5, t4, 18, 0xDC262302u);
        HAVAL_STEP(HAVAL_P4, t2, t1, t0, t7, t6, t5, t4, t3, 25, 0xEB651B88u);
        HAVAL_STEP(HAVAL_P4, t1, t0, t7, t6, t5, t4, t3, t2, 19, 0x23893E81u);
        HAVAL_STEP(HAVAL_P4, t0, t7, t6, t5, t4, t3, t2, t1,  3, 0xD396ACC5u);
        HAVAL_STEP(HAVAL_P4, t7, t6, t5, t4, t3, t2, t1, t0, 22, 0x0F6D6FF3u);
        HAVAL_STEP(HAVAL_P4, t6, t5, t4, t3, t2, t1, t0, t7, 11, 0x83F44239u);
        HAVAL_STEP(HAVAL_P4, t5, t4, t3, t2, t1, t0, t7, t6, 31, 0x2E0B4482u);
        HAVAL_STEP(HAVAL_P4, t4, t3, t2, t1, t0, t7, t6, t5, 21, 0xA4842004u);
        HAVAL_STEP(HAVAL_P4, t3, t2, t1, t0, t7, t6, t5, t4,  8, 0x69C8F04Au);
        HAVAL_STEP(HAVAL_P4, t2, t1, t0, t7, t6, t5, t4, t3, 27, 0x9E1F9B5Eu);
        HAVAL_STEP(HAVAL_P4, t1, t0, t7, t6, t5, t4, t3, t2, 12, 0x21C66842u);
        HAVAL_STEP(HAVAL_P4, t0, t7, t6, t5, t4, t3, t2, t1,  9, 0xF6E96C9Au);
        HAVAL_STEP(HAVAL_P4, t7, t6, t5, t4, t3, t2, t1, t0,  1, 0x670C9C61u);
        HAVAL_STEP(HAVAL_P4, t6, t5, t4, t3, t2, t1, t0, t7, 29, 0xABD388F0u);
        HAVAL_STEP(HAVAL_P4, t5, t4, t3, t2, t1, t0, t7, t6,  5, 0x6A51A0D2u);
        HAVAL_STEP(HAVAL_P4, t4, t3, t2, t1, t0, t7, t6, t5, 15, 0xD8542F68u);
        HAVAL_STEP(HAVAL_P4, t3, t2, t1, t0, t7, t6, t5, t4, 17, 0x960FA728u);
        HAVAL_STEP(HAVAL_P4, t2, t1, t0, t7, t6, t5, t4, t3, 10, 0xAB5133A3u);
        HAVAL_STEP(HAVAL_P4, t1, t0, t7, t6, t5, t4, t3, t2, 16, 0x6EEF0B6Cu);
        HAVAL_STEP(HAVAL_P4, t0, t7, t6, t5, t4, t3, t2, t1, 13, 0x137A3BE4u);

        HAVAL_STEP(HAVAL_P5, t7, t6, t5, t4, t3, t2, t1, t0, 27, 0xBA3BF050u);
        HAVAL_STEP(HAVAL_P5, t6, t5, t4, t3, t2, t1, t0, t7,  3, 0x7EFB2A98u);
        HAVAL_STEP(HAVAL_P5, t5, t4, t3, t2, t1, t0, t7, t6, 21, 0xA1F1651Du);
        HAVAL_STEP(HAVAL_P5, t4, t3, t2, t1, t0, t7, t6, t5, 26, 0x39AF0176u);
        HAVAL_STEP(HAVAL_P5, t3, t2, t1, t0, t7, t6, t5, t4, 17, 0x66CA593Eu);
        HAVAL_STEP(HAVAL_P5, t2, t1, t0, t7, t6, t5, t4, t3, 11, 0x82430E88u);
        HAVAL_STEP(HAVAL_P5, t1, t0, t7, t6, t5, t4, t3, t2, 20, 0x8CEE8619u);
        HAVAL_STEP(HAVAL_P5, t0, t7, t6, t5, t4, t3, t2, t1, 29, 0x456F9FB4u);
        HAVAL_STEP(HAVAL_P5, t7, t6, t5, t4, t3, t2, t1, t0, 19, 0x7D84A5C3u);
        HAVAL_STEP(HAVAL_P5, t6, t5, t4, t3, t2, t1, t0, t7,  0, 0x3B8B5EBEu);
        HAVAL_STEP(HAVAL_P5, t5, t4, t3, t2, t1, t0, t7, t6, 12, 0xE06F75D8u);
        HAVAL_STEP(HAVAL_P5, t4, t3, t2, t1, t0, t7, t6, t5,  7, 0x85C12073u);
        HAVAL_STEP(HAVAL_P5, t3, t2, t1, t0, t7, t6, t5, t4, 13, 0x401A449Fu);
        HAVAL_STEP(HAVAL_P5, t2, t1, t0, t7, t6, t5, t4, t3,  8, 0x56C16AA6u);
        HAVAL_STEP(HAVAL_P5, t1, t0, t7, t6, t5, t4, t3, t2, 31, 0x4ED3AA62u);
        HAVAL_STEP(HAVAL_P5, t0, t7, t6, t5, t4, t3, t2, t1, 10, 0x363F7706u);
        HAVAL_STEP(HAVAL_P5, t7, t6, t5, t4, t3, t2, t1, t0,  5, 0x1BFEDF72u);
        HAVAL_STEP(HAVAL_P5, t6, t5, t4, t3, t2, t1, t0, t7,  9, 0x429B023Du);
        HAVAL_STEP(HAVAL_P5, t5, t4, t3, t2, t1, t0, t7, t6, 14, 0x37D0D724u);
        HAVAL_STEP(HAVAL_P5, t4, t3, t2, t1, t0, t7, t6, t5, 30, 0xD00A1248u);
        HAVAL_STEP(HAVAL_P5, t3, t2, t1, t0, t7, t6, t5, t4, 18, 0xDB0FEAD3u);
        HAVAL_STEP(HAVAL_P5, t2, t1, t0, t7, t6, t5, t4, t3,  6, 0x49F1C09Bu);
        HAVAL_STEP(HAVAL_P5, t1, t0, t7, t6, t5, t4, t3, t2, 28, 0x075372C9u);
        HAVAL_STEP(HAVAL_P5, t0, t7, t6, t5, t4, t3, t2, t1, 24, 0x80991B7Bu);
        HAVAL_STEP(HAVAL_P5, t7, t6, t5, t4, t3, t2, t1, t0,  2, 0x25D479D8u);
        HAVAL_STEP(HAVAL_P5, t6, t5, t4, t3, t2, t1, t0, t7, 23, 0xF6E8DEF7u);
        HAVAL_STEP(HAVAL_P5, t5, t4, t3, t2, t1, t0, t7, t6, 16, 0xE3FE501Au);
        HAVAL_STEP(HAVAL_P5, t4, t3, t2, t1, t0, t7, t6, t5, 22, 0xB6794C3Bu);
        HAVAL_STEP(HAVAL_P5, t3, t2, t1, t0, t7, t6, t5, t4,  4, 0x976CE0BDu);
        HAVAL_STEP(HAVAL_P5, t2, t1, t0, t7, t6, t5, t4, t3,  1, 0x04C006BAu);
        HAVAL_STEP(HAVAL_P5, t1, t0, t7, t6, t5, t4, t3, t2, 25, 0xC1A94FB6u);
        HAVAL_STEP(HAVAL_P5, t0, t7, t6, t5, t4, t3, t2, t1, 15, 0x409F60C4u);

        // The unsigned additions wrap modulo 2^32, and the sums become the starting point of the
        // next block.
        t0 += s0;
        t1 += s1;
        t2 += s2;
        t3 += s3;
        t4 += s4;
        t5 += s5;
        t6 += s6;
        t7 += s7;
    }
    AState[0] = t0;
    AState[1] = t1;
    AState[2] = t2;
    AState[3] = t3;
    AState[4] = t4;
    AState[5] = t5;
    AState[6] = t6;
    AState[7] = t7;
}

#undef HAVAL_F1
#undef HAVAL_F2
#undef HAVAL_F3
#undef HAVAL_F4
#undef HAVAL_F5
#undef HAVAL_P1
#undef HAVAL_P2
#undef HAVAL_P3
#undef HAVAL_P4
#undef HAVAL_P5
#undef HAVAL_STEP

} // namespace

// AHashSize is in bytes and the block is 128 bytes. State gets its eight words here, zeroed, until
// Initialize fills them. In this file Passes is read only by Finish, for the version byte.
THaval::THaval(uint8_t APasses, uint8_t AHashSize) : TBlockHash(AHashSize, 128, -1), State(8, 0), Passes(APasses) {}

void THaval::Initialize()
{
    // The first eight words of the fraction of pi.
    State[0] = 0x243F6A88;
    State[1] = 0x85A308D3;
    State[2] = 0x13198A2E;
    State[3] = 0x03707344;
    State[4] = 0xA4093822;
    State[5] = 0x299F31D0;
    State[6] = 0x082EFA98;
    State[7] = 0xEC4E6C89;
    TBlockHash::Initialize();
}

void THaval::Finish()
{
    // 0x01, zeros up to 118 mod 128, then the version byte (passes in bits
    // 3..5, version 1), the digest length in units of 4 bits and the bit count.
    const int32_t padLength = Buffer.Pos < 118 ? 118 - Buffer.Pos : 246 - Buffer.Pos;
    // The tail is zero-filled so every byte between 0x01 and the version byte is a pad zero;
    // padLength is at least 1, so the two never share a byte.
    uint8_t tail[128 + 10] = {};
    tail[0] = 0x01;
    // With five passes this is (5 << 3) | 1 = 41.
    tail[padLength] = static_cast<uint8_t>((Passes << 3) | 1);
    // A 32-byte digest stores 64 here, and a 20-byte one stores 40.
    tail[padLength + 1] = static_cast<uint8_t>(HashSize * 2);
    // The length is taken in bits and stored little-endian in the last eight bytes of the trailer;
    // it is read before the tail goes through TransformPtr.
    Bits::StoreLE64(tail + padLength + 2, ProcessedBytesCount * 8);
    // Pos + padLength + 10 is always 128 or 256, so the data fed so far ends on a block boundary.
    TransformPtr(tail, static_cast<size_t>(padLength + 10));
}

// Mixes words 4 to 7 into the words the digest keeps, according to the digest size. Every word
// read is either d7 or a word that no earlier line of the same case changes, so the order of the
// additions does not affect the result.
void THaval::HavalFoldState(uint32_t (&AState)[8]) const
{
    uint32_t& d0 = AState[0];
    uint32_t& d1 = AState[1];
    uint32_t& d2 = AState[2];
    uint32_t& d3 = AState[3];
    uint32_t& d4 = AState[4];
    uint32_t& d5 = AState[5];
    uint32_t& d6 = AState[6];
    const uint32_t d7 = AState[7];
    using Bits::RotateRight32;
    switch (HashSize) {
    case 16:
        // For 16 bytes, each of d0 to d3 takes one byte from each of d4 to d7, each from a
        // different byte position, and the combined word is rotated right by 8, 16, 24 or 0 bits
        // before the addition.
        d0 += RotateRight32((d7 & 0x000000FF) | (d6 & 0xFF000000) | (d5 & 0x00FF0000) | (d4 & 0x0000FF00), 8);
        d1 += RotateRight32((d7 & 0x0000FF00) | (d6 & 0x000000FF) | (d5 & 0xFF000000) | (d4 & 0x00FF0000), 16);
        d2 += RotateRight32((d7 & 0x00FF0000) | (d6 & 0x0000FF00) | (d5 & 0x000000FF) | (d4 & 0xFF000000), 24);
        d3 += (d7 & 0xFF000000) | (d6 & 0x00FF0000) | (d5 & 0x0000FF00) | (d4 & 0x000000FF);
        break;
    case 20:
        // For 20 bytes, d7, d6 and d5 are cut into fields of 6, 6, 7, 6 and 7 bits. For example,
        // d0 combines bits 0-5 of d7, bits 25-31 of d6 and bits 19-24 of d5, then rotates the
        // result right by 19.
        d0 += RotateRight32((d7 & 0x0000003F) | (d6 & 0xFE000000) | (d5 & 0x01F80000), 19);
        d1 += RotateRight32((d7 & 0x00000FC0) | (d6 & 0x0000003F) | (d5 & 0xFE000000), 25);
        d2 += (d7 & 0x0007F000) | (d6 & 0x00000FC0) | (d5 & 0x0000003F);
        d3 += ((d7 & 0x01F80000) | (d6 & 0x0007F000) | (d5 & 0x00000FC0)) >> 6;
        d4 += ((d7 & 0xFE000000) | (d6 & 0x01F80000) | (d5 & 0x0007F000)) >> 12;
        break;
    case 24:
        // For 24 bytes, only d7 and d6 are split, into fields of 5, 5, 6, 5, 5 and 6 bits, with
        // one pair of fields per target word.
        d0 += RotateRight32((d7 & 0x0000001F) | (d6 & 0xFC000000), 26);
        d1 += (d7 & 0x000003E0) | (d6 & 0x0000001F);
        d2 += ((d7 & 0x0000FC00) | (d6 & 0x000003E0)) >> 5;
        d3 += ((d7 & 0x001F0000) | (d6 & 0x0000FC00)) >> 10;
        d4 += ((d7 & 0x03E00000) | (d6 & 0x001F0000)) >> 16;
        d5 += ((d7 & 0xFC000000) | (d6 & 0x03E00000)) >> 21;
        break;
    case 28:
        // For 28 bytes, only d7 is split, into fields taken from the top down; the seven widths
        // 5+5+4+5+4+5+4 add up to 32.
        d0 += (d7 >> 27) & 0x1F;
        d1 += (d7 >> 22) & 0x1F;
        d2 += (d7 >> 18) & 0x0F;
        d3 += (d7 >> 13) & 0x1F;
        d4 += (d7 >> 9) & 0x0F;
        d5 += (d7 >> 4) & 0x1F;
        d6 += d7 & 0x0F;
        break;
    // For 32 bytes there is nothing to fold, and GetResult writes all eight words.
    default: // 32: the whole state
        break;
    }
}

void THaval::GetResult(uint8_t* AOutput)
{
    // Folded on a copy: the running state stays as it is.
    uint32_t words[8];
    // Copies exactly the eight words State is given in the constructor.
    std::memcpy(words, State.data(), sizeof(words));
    HavalFoldState(words);
    // Writes HashSize / 4 words in little-endian order; for example, 20 bytes writes words 0 to 4.
    for (int32_t i = 0; i < HashSize / 4; ++i) Bits::StoreLE32(AOutput + 4 * i, words[i]);
}

// Fixes the pass count at 5; the digest size still comes from the leaf class.
THaval5::THaval5(uint8_t AHashSize) : THaval(5, AHashSize) {}

// Compresses one block at AData + AIndex. The length argument is unused, and unlike
// TransformBlocks this path leaves ProcessedBytesCount untouched.
void THaval5::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) { Compress5(State.data(), AData + AIndex, 1); }

void THaval5::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    // The count is kept in bytes, 128 per block, and Finish multiplies it by 8 to get bits.
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 128;
    Compress5(State.data(), AData, ABlockCount);
}

// Each leaf needs only a constructor that passes its byte size and a Clone built from
// CloneOf(*this).
#define HLP_HAVAL_LEAF(Name, Size)                                                                 \
    Name::Name() : THaval5(Size) {}                                                                \
    IHashPtr Name::Clone() const { return CloneOf(*this); }

// The byte sizes map to the bits in the names: 16 × 8 = 128, up to 32 × 8 = 256.
HLP_HAVAL_LEAF(THaval_5_128, 16)
HLP_HAVAL_LEAF(THaval_5_160, 20)
HLP_HAVAL_LEAF(THaval_5_192, 24)
HLP_HAVAL_LEAF(THaval_5_224, 28)
HLP_HAVAL_LEAF(THaval_5_256, 32)

#undef HLP_HAVAL_LEAF

} // namespace HashLib
