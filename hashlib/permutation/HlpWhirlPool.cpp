/*
 * Computes Whirlpool's 512-bit digest: a process-wide start-up builds eight 256-word lookup tables
 * and ten round constants from the S-box, and each block goes through either the table-driven
 * Compress or, on processors with VBMI and GFNI, a vector routine that works from the S-box alone.
 * Whole 64-byte blocks arrive through TransformBlock and TransformBlocks. Finish pads the tail
 * with 0x80, zeros and the big-endian bit length, and GetResult writes the eight chaining words
 * big-endian. The block function is picked once per process and shared by every instance; the
 * constructor makes sure the tables are built before the portable path can run.
 */
#include "permutation/HlpWhirlPool.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"
#include "core/HlpHashLibStartup.h"

#include <algorithm>
#include <cstring>

namespace HashLib {

// Takes the S-box and builds its own lookups from it, so this path never reads GTables.
void WhirlPoolCompressAvx512(uint64_t* AState, const uint8_t* AData, size_t ABlockCount, const uint8_t* ASBox);

namespace {

// The Whirlpool S-box (ISO/IEC 10118-3).
constexpr uint8_t kSBox[256] = {
    0x18, 0x23, 0xC6, 0xE8, 0x87, 0xB8, 0x01, 0x4F, 0x36, 0xA6, 0xD2, 0xF5, 0x79, 0x6F, 0x91, 0x52,
    0x60, 0xBC, 0x9B, 0x8E, 0xA3, 0x0C, 0x7B, 0x35, 0x1D, 0xE0, 0xD7, 0xC2, 0x2E, 0x4B, 0xFE, 0x57,
    0x15, 0x77, 0x37, 0xE5, 0x9F, 0xF0, 0x4A, 0xDA, 0x58, 0xC9, 0x29, 0x0A, 0xB1, 0xA0, 0x6B, 0x85,
    0xBD, 0x5D, 0x10, 0xF4, 0xCB, 0x3E, 0x05, 0x67, 0xE4, 0x27, 0x41, 0x8B, 0xA7, 0x7D, 0x95, 0xD8,
    0xFB, 0xEE, 0x7C, 0x66, 0xDD, 0x17, 0x47, 0x9E, 0xCA, 0x2D, 0xBF, 0x07, 0xAD, 0x5A, 0x83, 0x33,
    0x63, 0x02, 0xAA, 0x71, 0xC8, 0x19, 0x49, 0xD9, 0xF2, 0xE3, 0x5B, 0x88, 0x9A, 0x26, 0x32, 0xB0,
    0xE9, 0x0F, 0xD5, 0x80, 0xBE, 0xCD, 0x34, 0x48, 0xFF, 0x7A, 0x90, 0x5F, 0x20, 0x68, 0x1A, 0xAE,
    0xB4, 0x54, 0x93, 0x22, 0x64, 0xF1, 0x73, 0x12, 0x40, 0x08, 0xC3, 0xEC, 0xDB, 0xA1, 0x8D, 0x3D,
    0x97, 0x00, 0xCF, 0x2B, 0x76, 0x82, 0xD6, 0x1B, 0xB5, 0xAF, 0x6A, 0x50, 0x45, 0xF3, 0x30, 0xEF,
    0x3F, 0x55, 0xA2, 0xEA, 0x65, 0xBA, 0x2F, 0xC0, 0xDE, 0x1C, 0xFD, 0x4D, 0x92, 0x75, 0x06, 0x8A,
    0xB2, 0xE6, 0x0E, 0x1F, 0x62, 0xD4, 0xA8, 0x96, 0xF9, 0xC5, 0x25, 0x59, 0x84, 0x72, 0x39, 0x4C,
    0x5E, 0x78, 0x38, 0x8C, 0xD1, 0xA5, 0xE2, 0x61, 0xB3, 0x21, 0x9C, 0x1E, 0x43, 0xC7, 0xFC, 0x04,
    0x51, 0x99, 0x6D, 0x0D, 0xFA, 0xDF, 0x7E, 0x24, 0x3B, 0xAB, 0xCE, 0x11, 0x8F, 0x4E, 0xB7, 0xEB,
    0x3C, 0x81, 0x94, 0xF7, 0xB9, 0x13, 0x2C, 0xD3, 0xE7, 0x6E, 0xC4, 0x03, 0x56, 0x44, 0x7F, 0xA9,
    0x2A, 0xBB, 0xC1, 0x53, 0xDC, 0x0B, 0x9D, 0x6C, 0x31, 0x74, 0xF6, 0x46, 0xAC, 0x89, 0x14, 0xE1,
    0x16, 0x3A, 0x69, 0x09, 0x70, 0xB6, 0xD0, 0xED, 0xCC, 0x42, 0x98, 0xA4, 0x28, 0x5C, 0xF8, 0x86,
};

// Table k maps a byte at position k, counted from the most significant, to its substituted and
// row-mixed 64-bit contribution; BuildTables fills it, and after that it is only read.
alignas(64) uint64_t GTables[8][256];
// Entry r is the key-schedule constant of round r, for r from 1 to 10; entry 0 stays zero.
uint64_t GRoundConstants[11];

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
constexpr uint32_t XTime(uint32_t v)
{
    // v must be below 256; e.g. 0x80 shifts to 0x100, which reduces to 0x100 ^ 0x11D = 0x1D.
    v <<= 1;
    return v >= 0x100 ? v ^ 0x11D : v;
}

void BuildTables()
{
    for (uint32_t x = 0; x < 256; ++x) {
        const uint64_t s1 = kSBox[x];
        const uint64_t s2 = XTime(kSBox[x]);
        const uint64_t s4 = XTime(static_cast<uint32_t>(s2));
        const uint64_t s8 = XTime(static_cast<uint32_t>(s4));
        // These are the products by 5 and 9: 4 + 1 and 8 + 1, where addition in GF(2^8) is XOR.
        const uint64_t s5 = s4 ^ s1, s9 = s8 ^ s1;
        // The first row of the circulant matrix (1, 1, 4, 1, 8, 5, 2, 9).
        const uint64_t c0 =
            s1 << 56 | s1 << 48 | s4 << 40 | s1 << 32 | s8 << 24 | s5 << 16 | s2 << 8 | s9;
        // Rotating right by 8k moves the whole row k bytes toward the low end, so table k serves
        // byte position k and holds the plain S-box value in byte k from the top.
        for (int k = 0; k < 8; ++k) GTables[k][x] = Bits::RotateRight64(c0, 8 * k);
    }
    GRoundConstants[0] = 0;
    for (int r = 1; r <= 10; ++r) {
        uint64_t rc = 0;
        // Each masked byte is S-box entry 8(r - 1) + k, the unscaled byte that table k keeps at
        // position k, so round 1 gets entries 0..7 most significant first and round 2 gets entries
        // 8..15.
        for (int k = 0; k < 8; ++k)
            rc ^= GTables[k][8 * (r - 1) + k] & (uint64_t{0xFF00000000000000} >> (8 * k));
        GRoundConstants[r] = rc;
    }
}

constexpr THashLibStartup::TTables kTables{THashLibStartup::TTableStep::WhirlPool, &BuildTables, nullptr};
// Registration happens during static initialisation so the start-up builds the tables; the
// constructor's (void) use keeps this variable referenced.
const bool registered = THashLibStartup::RegisterTables(kTables);

// Also when the start-up ran before this unit's registration (an object
// made by another unit's static initialiser).
void EnsureBuilt() { THashLibStartup::EnsureTables(kTables); }

// One round map: byte k of input word j goes through table k into output
// word j + k. Each word's bytes are taken from the low end.
inline void Rho(const uint64_t (&x)[8], uint64_t (&y)[8])
{
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) y[i] = 0;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        uint64_t v = x[j];
        // Two bytes per shift: the second is a high-byte register move.
#pragma GCC unroll 4
        for (int k = 7; k >= 0; k -= 2, v >>= 16) {
            // k runs 7, 5, 3, 1, so the lower byte of each pair goes through table k and the byte
            // above it through table k - 1.
            y[(j + k) & 7] ^= GTables[k][v & 0xFF];
            y[(j + k - 1) & 7] ^= GTables[k - 1][(v >> 8) & 0xFF];
        }
    }
}

void Compress(uint64_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    // h is the chaining value, k the round key, s the cipher state, m the message block and t the
    // scratch output of Rho.
    uint64_t h[8], m[8], k[8], s[8], t[8];
    for (int i = 0; i < 8; ++i) h[i] = AState[i];
    for (; ABlockCount != 0; --ABlockCount, AData += 64) {
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            // Message words are read big-endian, matching the order in which GetResult writes the
            // state.
            m[i] = Bits::LoadBE64(AData + 8 * i);
            k[i] = h[i];
            s[i] = m[i] ^ k[i];
        }
        for (int r = 1; r <= 10; ++r) {
            Rho(k, t);
            // Round constant r is added to row 0 of the key only, after the round map.
            t[0] ^= GRoundConstants[r];
#pragma GCC unroll 8
            for (int i = 0; i < 8; ++i) k[i] = t[i];
            Rho(s, t);
#pragma GCC unroll 8
            // The new round key has to be finished first, because it is added to the output of the
            // state's round.
            for (int i = 0; i < 8; ++i) s[i] = t[i] ^ k[i];
        }
#pragma GCC unroll 8
        // Miyaguchi-Preneel feed-forward: the new chaining value is the cipher output, the message
        // and the old chaining value XORed together.
        for (int i = 0; i < 8; ++i) h[i] ^= s[i] ^ m[i];
    }
    for (int i = 0; i < 8; ++i) AState[i] = h[i];
    // Once per run, not per block.
    TArrayOps::SecureZero(m, sizeof(m));
}

void CompressAvx512(uint64_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    WhirlPoolCompressAvx512(AState, AData, ABlockCount, kSBox);
}

using TCompressFunction = void (*)(uint64_t*, const uint8_t*, size_t);

TCompressFunction SelectCompress()
{
    // A function-local static, so the CPU check runs once, on first use, and every later call
    // returns the same function.
    static const TCompressFunction selected = TCpuFeatures::HasVBMIAndGFNI() ? &CompressAvx512 : &Compress;
    return selected;
}

} // namespace

TWhirlPool::TWhirlPool() : TBlockHash(64, 64, -1), State(8, 0)
{
    (void)registered;
    // The start-up runs first, then EnsureBuilt, so GTables and GRoundConstants hold data before
    // the first Compress reads them without any check.
    THashLibStartup::Initialize();
    EnsureBuilt();
}

const uint8_t* TWhirlPool::SBox() { return kSBox; }

const uint64_t* TWhirlPool::Table(int AIndex)
{
    EnsureBuilt();
    // AIndex is used unchecked, so callers keep it within 0..7.
    return GTables[AIndex];
}

const uint64_t* TWhirlPool::RoundConstants()
{
    EnsureBuilt();
    return GRoundConstants;
}

const char* TWhirlPool::ActivePath() { return SelectCompress() == &Compress ? "portable" : "avx512"; }

void TWhirlPool::Initialize()
{
    // Whirlpool's chaining value starts at zero.
    std::fill(State.begin(), State.end(), 0);
    TBlockHash::Initialize();
}

IHashPtr TWhirlPool::Clone() const { return CloneOf(*this); }

void TWhirlPool::Finish()
{
    // The bit count is read before the padding is fed in, so the padding's own bytes are not
    // counted.
    const uint64_t bits = ProcessedBytesCount * 8;
    const int32_t pos = Buffer.Pos;
    // 0x80, zeros to 32 bytes before a block boundary, then the 256-bit
    // length, of which only the low 64 bits can be non-zero.
    const int32_t padLength = pos < 32 ? 56 - pos : 120 - pos;
    // Worked cases: at pos 0, padLength is 56 and the padding totals 64 bytes. At pos 31 it is 25
    // and the data ends at byte 64. At pos 40 it is 80 and the data ends at byte 128, adding a
    // second block, because 0x80 no longer fits before the 32-byte length field.
    uint8_t pad[128] = {0x80};
    Bits::StoreBE64(pad + padLength, bits);
    TransformPtr(pad, static_cast<size_t>(padLength + 8));
}

void TWhirlPool::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    // ADataLength is ignored; exactly one 64-byte block at AData + AIndex is compressed.
    SelectCompress()(State.data(), AData + AIndex, 1);
}

void TWhirlPool::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 64;
    SelectCompress()(State.data(), AData, ABlockCount);
}

void TWhirlPool::GetResult(uint8_t* AOutput)
{
    for (int i = 0; i < 8; ++i) Bits::StoreBE64(AOutput + 8 * i, State[static_cast<size_t>(i)]);
}

} // namespace HashLib
