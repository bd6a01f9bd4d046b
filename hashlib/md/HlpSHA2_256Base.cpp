/*
 * Implements the compression shared by SHA-224 and SHA-256 and the block handling around it. On
 * x86 the first use picks the SHA-extensions function when the processor reports it, else the
 * unrolled portable one. Every TransformBlock and TransformBlocks call goes through that choice
 * into State. Finish appends the 64-bit big-endian bit length, and GetResult writes seven or eight
 * words depending on HashSize.
 */
#include "md/HlpSHA2_256Base.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"


namespace HashLib {

namespace {

using SHA256Compress::K;

inline uint32_t BigSigma0(uint32_t x) { return Bits::RotateRight32(x, 2) ^ Bits::RotateRight32(x, 13) ^ Bits::RotateRight32(x, 22); }
inline uint32_t BigSigma1(uint32_t x) { return Bits::RotateRight32(x, 6) ^ Bits::RotateRight32(x, 11) ^ Bits::RotateRight32(x, 25); }
inline uint32_t SmallSigma0(uint32_t x) { return Bits::RotateRight32(x, 7) ^ Bits::RotateRight32(x, 18) ^ (x >> 3); }
inline uint32_t SmallSigma1(uint32_t x) { return Bits::RotateRight32(x, 17) ^ Bits::RotateRight32(x, 19) ^ (x >> 10); }

SHA256Compress::TFunction Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    if (TCpuFeatures::HasSHA()) return &SHA256Compress::ShaNi;
#endif
    return &SHA256Compress::Portable;
}

// Chosen once per process, on first use.
SHA256Compress::TFunction Chosen()
{
    // A function-local static is initialised once, on the first call, even with several threads;
    // later calls only read it.
    static const SHA256Compress::TFunction compress = Choose();
    return compress;
}

// Each call looks up the choice once and passes all its blocks to it, so the lookup costs once per
// call, not once per block.
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount) { Chosen()(AState, AData, ABlockCount); }

} // namespace

// On builds other than x86, Choose only returns Portable, so this gives portable.
const char* TSHA2_256Base::ActivePath() { return Chosen() == &SHA256Compress::ShaNi ? "shani" : "portable"; }

// One step; the callers rotate the roles of a..h instead of moving words.
// Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)), and b ^ c is the previous step's
// a ^ b: the two alternate between x and y.
#define SHA256_STEP(a, b, c, d, e, f, g, h, x, y, i, W_AT)                                \
    do {                                                                                 \
        const uint32_t t1 = h + BigSigma1(e) + (g ^ (e & (f ^ g))) + K[i] + W_AT(i);     \
        x = a ^ b;                                                                       \
        d += t1;                                                                         \
        h = t1 + BigSigma0(a) + (b ^ (x & y));                                           \
    } while (0)

// Words 0..15 come from the block; later words are built in a 16-word ring.
#define SHA256_LOAD(i) (W[i] = Bits::LoadBE32(p + 4 * (i)))
// Slot i & 15 still holds word i - 16; it gains sigma1 of word i - 2, word i - 7 and sigma0 of
// word i - 15. For i = 16: W[0] += SmallSigma1(W[14]) + W[9] + SmallSigma0(W[1]).
#define SHA256_EXPAND(i)                                                                  \
    (W[(i) & 15] += SmallSigma1(W[((i) - 2) & 15]) + W[((i) - 7) & 15] + SmallSigma0(W[((i) - 15) & 15]))

// Each step passes the names shifted one place and swaps x and y, so after eight steps the names
// are back in order, and sixteen steps end where they began.
#define SHA256_16STEPS(j, W_AT)                                      \
    SHA256_STEP(a, b, c, d, e, f, g, h, x, y, (j) + 0, W_AT);              \
    SHA256_STEP(h, a, b, c, d, e, f, g, y, x, (j) + 1, W_AT);              \
    SHA256_STEP(g, h, a, b, c, d, e, f, x, y, (j) + 2, W_AT);              \
    SHA256_STEP(f, g, h, a, b, c, d, e, y, x, (j) + 3, W_AT);              \
    SHA256_STEP(e, f, g, h, a, b, c, d, x, y, (j) + 4, W_AT);              \
    SHA256_STEP(d, e, f, g, h, a, b, c, y, x, (j) + 5, W_AT);              \
    SHA256_STEP(c, d, e, f, g, h, a, b, x, y, (j) + 6, W_AT);              \
    SHA256_STEP(b, c, d, e, f, g, h, a, y, x, (j) + 7, W_AT);              \
    SHA256_STEP(a, b, c, d, e, f, g, h, x, y, (j) + 8, W_AT);              \
    SHA256_STEP(h, a, b, c, d, e, f, g, y, x, (j) + 9, W_AT);              \
    SHA256_STEP(g, h, a, b, c, d, e, f, x, y, (j) + 10, W_AT);             \
    SHA256_STEP(f, g, h, a, b, c, d, e, y, x, (j) + 11, W_AT);             \
    SHA256_STEP(e, f, g, h, a, b, c, d, x, y, (j) + 12, W_AT);             \
    SHA256_STEP(d, e, f, g, h, a, b, c, y, x, (j) + 13, W_AT);             \
    SHA256_STEP(c, d, e, f, g, h, a, b, x, y, (j) + 14, W_AT);             \
    SHA256_STEP(b, c, d, e, f, g, h, a, y, x, (j) + 15, W_AT)

void SHA256Compress::Portable(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t W[16];
    uint32_t s0 = AState[0], s1 = AState[1], s2 = AState[2], s3 = AState[3];
    uint32_t s4 = AState[4], s5 = AState[5], s6 = AState[6], s7 = AState[7];
    for (const uint8_t* p = AData; ABlockCount != 0; --ABlockCount, p += 64) {
        uint32_t a = s0, b = s1, c = s2, d = s3, e = s4, f = s5, g = s6, h = s7;
        // y must start as b ^ c for step 0; each step then writes x before the next step reads it
        // as y.
        uint32_t x, y = b ^ c;
        SHA256_16STEPS(0, SHA256_LOAD);
        SHA256_16STEPS(16, SHA256_EXPAND);
        SHA256_16STEPS(32, SHA256_EXPAND);
        SHA256_16STEPS(48, SHA256_EXPAND);
        // Feed-forward per block; the chaining value stays in s0..s7 until all blocks are done.
        s0 += a; s1 += b; s2 += c; s3 += d; s4 += e; s5 += f; s6 += g; s7 += h;
    }
    AState[0] = s0; AState[1] = s1; AState[2] = s2; AState[3] = s3;
    AState[4] = s4; AState[5] = s5; AState[6] = s6; AState[7] = s7;
    TArrayOps::SecureZero(W, sizeof(W));
}

#undef SHA256_16STEPS
#undef SHA256_EXPAND
#undef SHA256_LOAD
#undef SHA256_STEP

// 64-byte blocks; State stays zero until a leaf's Initialize assigns the start words.
TSHA2_256Base::TSHA2_256Base(int32_t AHashSize) : TBlockHash(AHashSize, 64, -1) {}

void TSHA2_256Base::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    Compress(State.data(), AData + AIndex, 1);
}

void TSHA2_256Base::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    Compress(State.data(), AData, ABlockCount);
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 64;
}

void TSHA2_256Base::Finish()
{
    uint8_t length[8];
    // For 64 bytes hashed the bit count is 512, stored as 00 00 00 00 00 00 02 00.
    Bits::StoreBE64(length, ProcessedBytesCount * 8);
    PadWithLength(length, 8);
}

void TSHA2_256Base::GetResult(uint8_t* AOutput)
{
    // 28 or 32 bytes: seven words, and the eighth for SHA-256.
    for (size_t i = 0; i < 7; ++i) Bits::StoreBE32(AOutput + 4 * i, State[i]);
    // SHA-224 has HashSize 28 and stops after State[6].
    if (HashSize == 32) Bits::StoreBE32(AOutput + 28, State[7]);
}

} // namespace HashLib
