#include "permutation/HlpGost.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpHashLibStartup.h"

#include <algorithm>
#include <cstring>

namespace HashLib {

namespace {

// The S-boxes K1..K8 of the test parameters of GOST R 34.11-94.
constexpr uint8_t kSBoxes[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

// The key generation's constant C3, word 0 first; C2 and C4 are zero.
constexpr uint32_t kC3[8] = {0xFF00FF00, 0xFF00FF00, 0x00FF00FF, 0x00FF00FF,
                             0x00FFFF00, 0xFF0000FF, 0x000000FF, 0xFF00FFFF};

alignas(64) uint32_t GTables[4][256];

void BuildTables()
{
    for (uint32_t a = 0; a < 16; ++a)
        for (uint32_t b = 0; b < 16; ++b) {
            const uint32_t i = 16 * a + b;
            GTables[0][i] = uint32_t{kSBoxes[1][a]} << 15 | uint32_t{kSBoxes[0][b]} << 11;
            GTables[1][i] = uint32_t{kSBoxes[3][a]} << 23 | uint32_t{kSBoxes[2][b]} << 19;
            GTables[2][i] = Bits::RotateRight32(kSBoxes[5][a], 1) | uint32_t{kSBoxes[4][b]} << 27;
            GTables[3][i] = uint32_t{kSBoxes[7][a]} << 7 | uint32_t{kSBoxes[6][b]} << 3;
        }
}

constexpr THashLibStartup::TTables kTables{THashLibStartup::TTableStep::Gost, &BuildTables, nullptr};
const bool registered = THashLibStartup::RegisterTables(kTables);

// Also when the start-up ran before this unit's registration (an object
// made by another unit's static initialiser).
void EnsureBuilt() { THashLibStartup::EnsureTables(kTables); }

// The cipher's round function: substitution, then rotation left by 11.
inline uint32_t F(uint32_t x)
{
    return GTables[0][x & 0xFF] ^ GTables[1][(x >> 8) & 0xFF] ^ GTables[2][(x >> 16) & 0xFF] ^ GTables[3][x >> 24];
}

// A(x4 | x3 | x2 | x1) = (x1 ^ x2) | x4 | x3 | x2, on 64-bit parts.
inline void A(uint32_t (&x)[8])
{
    const uint32_t l = x[0] ^ x[2], h = x[1] ^ x[3];
    for (int i = 0; i < 6; ++i) x[i] = x[i + 2];
    x[6] = l;
    x[7] = h;
}

// P: byte 4j + i of the key is byte 8i + j of AW.
inline void P(const uint32_t (&AW)[8], uint32_t (&AKey)[8])
{
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        const int shift = 8 * (j & 3);
        AKey[j] = ((AW[j >> 2] >> shift) & 0xFF) | ((AW[2 + (j >> 2)] >> shift) & 0xFF) << 8 |
                  ((AW[4 + (j >> 2)] >> shift) & 0xFF) << 16 | ((AW[6 + (j >> 2)] >> shift) & 0xFF) << 24;
    }
}

// psi applied AN times to sixteen 16-bit words, y1 (least significant) first:
// each application drops y1 and appends y1 ^ y2 ^ y3 ^ y4 ^ y13 ^ y16.
template <int AN>
inline void Psi(uint16_t (&y)[16])
{
    uint16_t r[16 + AN];
    for (int i = 0; i < 16; ++i) r[i] = y[i];
#pragma GCC unroll 64
    for (int j = 0; j < AN; ++j)
        r[j + 16] = static_cast<uint16_t>(r[j] ^ r[j + 1] ^ r[j + 2] ^ r[j + 3] ^ r[j + 12] ^ r[j + 15]);
    for (int i = 0; i < 16; ++i) y[i] = r[AN + i];
}

inline void ToHalves(const uint32_t* AWords, uint16_t (&AHalves)[16])
{
    for (int i = 0; i < 8; ++i) {
        AHalves[2 * i] = static_cast<uint16_t>(AWords[i]);
        AHalves[2 * i + 1] = static_cast<uint16_t>(AWords[i] >> 16);
    }
}

// The step function: H := step(H, M).
void Compress(uint32_t* AH, const uint32_t (&AM)[8])
{
    uint32_t u[8], v[8], w[8], key[4][8];
    for (int i = 0; i < 8; ++i) {
        u[i] = AH[i];
        v[i] = AM[i];
        w[i] = u[i] ^ v[i];
    }
    P(w, key[0]);
    for (int j = 1; j < 4; ++j) {
        A(u);
        if (j == 2)
            for (int i = 0; i < 8; ++i) u[i] ^= kC3[i];
        A(v);
        A(v);
        for (int i = 0; i < 8; ++i) w[i] = u[i] ^ v[i];
        P(w, key[j]);
    }

    // Four GOST 28147-89 encryptions, side by side: they are independent.
    uint32_t n1[4], n2[4];
    for (int i = 0; i < 4; ++i) {
        n1[i] = AH[2 * i];
        n2[i] = AH[2 * i + 1];
    }
    for (int pass = 0; pass < 3; ++pass)
#pragma GCC unroll 4
        for (int j = 0; j < 8; j += 2)
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                n2[i] ^= F(n1[i] + key[i][j]);
                n1[i] ^= F(n2[i] + key[i][j + 1]);
            }
#pragma GCC unroll 4
    for (int j = 7; j > 0; j -= 2)
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            n2[i] ^= F(n1[i] + key[i][j]);
            n1[i] ^= F(n2[i] + key[i][j - 1]);
        }
    uint32_t s[8];
    for (int i = 0; i < 4; ++i) {
        s[2 * i] = n2[i];
        s[2 * i + 1] = n1[i];
    }

    // H := psi^61(H ^ psi(M ^ psi^12(S))).
    uint16_t y[16], m[16], h[16];
    ToHalves(s, y);
    ToHalves(AM, m);
    ToHalves(AH, h);
    Psi<12>(y);
    for (int i = 0; i < 16; ++i) y[i] ^= m[i];
    Psi<1>(y);
    for (int i = 0; i < 16; ++i) y[i] ^= h[i];
    Psi<61>(y);
    for (int i = 0; i < 8; ++i) AH[i] = uint32_t{y[2 * i]} | uint32_t{y[2 * i + 1]} << 16;
    TArrayOps::SecureZero(key, sizeof(key));
}

// Adds ABlock to the 256-bit sum; the carry out of the top word is lost.
inline void AddToChecksum(uint32_t* AChecksum, const uint32_t (&ABlock)[8])
{
    uint64_t carry = 0;
    for (int i = 0; i < 8; ++i) {
        const uint64_t sum = uint64_t{AChecksum[i]} + ABlock[i] + carry;
        AChecksum[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
}

void AbsorbBlocks(uint32_t* AChecksum, uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t m[8];
    for (; ABlockCount != 0; --ABlockCount, AData += 32) {
        for (int i = 0; i < 8; ++i) m[i] = Bits::LoadLE32(AData + 4 * i);
        AddToChecksum(AChecksum, m);
        Compress(AState, m);
    }
    TArrayOps::SecureZero(m, sizeof(m));
}

} // namespace

TGost::TGost() : TBlockHash(32, 32, -1), Checksum(8, 0), State(8, 0)
{
    (void)registered;
    THashLibStartup::Initialize();
    EnsureBuilt();
}

const uint32_t* TGost::SubstTable(int AIndex)
{
    EnsureBuilt();
    return GTables[AIndex];
}

void TGost::Initialize()
{
    std::fill(Checksum.begin(), Checksum.end(), 0);
    std::fill(State.begin(), State.end(), 0);
    TBlockHash::Initialize();
}

IHashPtr TGost::Clone() const { return CloneOf(*this); }

void TGost::Finish()
{
    const uint64_t bits = ProcessedBytesCount * 8;
    if (Buffer.Pos > 0) {
        const uint8_t zeros[32] = {};
        TransformPtr(zeros, static_cast<size_t>(32 - Buffer.Pos));
    }
    const uint32_t length[8] = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    Compress(State.data(), length);
    uint32_t sum[8];
    std::copy(Checksum.begin(), Checksum.end(), sum);
    Compress(State.data(), sum);
}

void TGost::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    AbsorbBlocks(Checksum.data(), State.data(), AData + AIndex, 1);
}

void TGost::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 32;
    AbsorbBlocks(Checksum.data(), State.data(), AData, ABlockCount);
}

void TGost::GetResult(uint8_t* AOutput)
{
    for (int i = 0; i < 8; ++i) Bits::StoreLE32(AOutput + 4 * i, State[static_cast<size_t>(i)]);
}

} // namespace HashLib
