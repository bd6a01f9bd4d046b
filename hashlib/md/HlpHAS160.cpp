#include "md/HlpHAS160.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"

namespace HashLib {

namespace {

// The standard's left rotations of A for steps 0..19, the same in every round.
constexpr int kRot[20] = {5, 11, 7, 15, 6, 13, 8, 14, 7, 12, 9, 11, 8, 15, 6, 12, 9, 14, 5, 13};

// The message word of each step; 16..19 are the round's four extra words.
constexpr int kIndex[80] = {
    18, 0,  1,  2,  3,  19, 4,  5,  6,  7,  16, 8,  9,  10, 11, 17, 12, 13, 14, 15, // round 1
    18, 3,  6,  9,  12, 19, 15, 2,  5,  8,  16, 11, 14, 1,  4,  17, 7,  10, 13, 0,  // round 2
    18, 12, 5,  14, 7,  19, 0,  9,  2,  11, 16, 4,  13, 6,  15, 17, 8,  1,  10, 3,  // round 3
    18, 7,  2,  13, 8,  19, 3,  14, 9,  4,  16, 15, 10, 5,  0,  17, 11, 6,  1,  12, // round 4
};

// Each extra word is the XOR of four message words: the round's word order
// in groups of four.
constexpr int kExtra[4][4][4] = {
    {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}},
    {{3, 6, 9, 12}, {15, 2, 5, 8}, {11, 14, 1, 4}, {7, 10, 13, 0}},
    {{12, 5, 14, 7}, {0, 9, 2, 11}, {4, 13, 6, 15}, {8, 1, 10, 3}},
    {{7, 2, 13, 8}, {3, 14, 9, 4}, {15, 10, 5, 0}, {11, 6, 1, 12}},
};

struct TF1 {
    static uint32_t F(uint32_t b, uint32_t c, uint32_t d) { return d ^ (b & (c ^ d)); }
};
struct TF2 {
    static uint32_t F(uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }
};
struct TF3 {
    static uint32_t F(uint32_t b, uint32_t c, uint32_t d) { return c ^ (b | ~d); }
};

// One round of 20 steps. The loops read constant tables with constant
// indexes, so the compiler unrolls them into straight-line code with fixed
// rotations and word offsets.
template <int ARound, typename TFunction, uint32_t K, int ARotB>
inline __attribute__((always_inline)) void Round(uint32_t (&x)[20], uint32_t& a, uint32_t& b, uint32_t& c,
                                                 uint32_t& d, uint32_t& e)
{
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        x[16 + i] = x[kExtra[ARound][i][0]] ^ x[kExtra[ARound][i][1]] ^ x[kExtra[ARound][i][2]] ^
                    x[kExtra[ARound][i][3]];
#pragma GCC unroll 20
    for (int j = 0; j < 20; ++j) {
        // a, the previous step's result, joins last: the rest is ready earlier.
        uint32_t t = e + x[kIndex[20 * ARound + j]] + K;
        t += TFunction::F(b, c, d);
        t += Bits::RotateLeft32(a, kRot[j]);
        e = d;
        d = c;
        c = Bits::RotateLeft32(b, ARotB);
        b = a;
        a = t;
    }
}

void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t x[20];
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3], e = AState[4];
    for (const uint8_t* p = AData; ABlockCount != 0; --ABlockCount, p += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) x[i] = Bits::LoadLE32(p + 4 * i);
        Round<0, TF1, 0x00000000u, 10>(x, a, b, c, d, e);
        Round<1, TF2, 0x5A827999u, 17>(x, a, b, c, d, e);
        Round<2, TF3, 0x6ED9EBA1u, 25>(x, a, b, c, d, e);
        Round<3, TF2, 0x8F1BBCDCu, 30>(x, a, b, c, d, e);
        a += a0;
        b += b0;
        c += c0;
        d += d0;
        e += e0;
    }
    AState[0] = a;
    AState[1] = b;
    AState[2] = c;
    AState[3] = d;
    AState[4] = e;
    // Once per run, not per block.
    TArrayOps::SecureZero(x, sizeof(x));
}

} // namespace

THAS160::THAS160() : TBlockHash(20, 64, -1), State(5, 0) {}

void THAS160::Initialize()
{
    State[0] = 0x67452301;
    State[1] = 0xEFCDAB89;
    State[2] = 0x98BADCFE;
    State[3] = 0x10325476;
    State[4] = 0xC3D2E1F0;
    TBlockHash::Initialize();
}

IHashPtr THAS160::Clone() const { return CloneOf(*this); }

void THAS160::Finish()
{
    uint8_t length[8];
    Bits::StoreLE64(length, ProcessedBytesCount * 8);
    PadWithLength(length, 8);
}

void THAS160::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) { Compress(State.data(), AData + AIndex, 1); }

void THAS160::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 64;
    Compress(State.data(), AData, ABlockCount);
}

void THAS160::GetResult(uint8_t* AOutput)
{
    for (size_t i = 0; i < State.size(); ++i) Bits::StoreLE32(AOutput + 4 * i, State[i]);
}

} // namespace HashLib
