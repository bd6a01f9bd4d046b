#include "md/HlpSHA2_512Base.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"


namespace HashLib {

namespace {

using SHA512Compress::K;

// Nested rotations: the same values with fewer register copies, since a
// rotate overwrites its operand.
inline uint64_t BigSigma0(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x ^ Bits::RotateRight64(x, 5), 6), 28); }
inline uint64_t BigSigma1(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x ^ Bits::RotateRight64(x, 23), 4), 14); }
inline uint64_t SmallSigma0(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x, 7), 1) ^ (x >> 7); }
inline uint64_t SmallSigma1(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x, 42), 19) ^ (x >> 6); }

using TCompressFunction = void (*)(uint64_t* AState, const uint8_t* AData, size_t ABlockCount);

TCompressFunction Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    if (TCpuFeatures::HasAVX2()) return &SHA512Compress::Avx2;
#endif
    return &SHA512Compress::Portable;
}

// Chosen once per process, on first use.
TCompressFunction Chosen()
{
    static const TCompressFunction compress = Choose();
    return compress;
}

void Compress(uint64_t* AState, const uint8_t* AData, size_t ABlockCount) { Chosen()(AState, AData, ABlockCount); }

} // namespace

const char* TSHA2_512Base::ActivePath() { return Chosen() == &SHA512Compress::Avx2 ? "avx2" : "portable"; }

// One step; the callers rotate the roles of a..h instead of moving words.
// Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)), and b ^ c is the previous step's
// a ^ b: the two alternate between x and y. k points at the constants of the
// current 16 steps.
#define SHA512_STEP(a, b, c, d, e, f, g, h, x, y, i, W_AT)                                \
    do {                                                                                 \
        const uint64_t t1 = h + BigSigma1(e) + (g ^ (e & (f ^ g))) + k[i] + W_AT(i);     \
        x = a ^ b;                                                                       \
        d += t1;                                                                         \
        h = t1 + BigSigma0(a) + (b ^ (x & y));                                           \
    } while (0)

// Words 0..15 come from the block; later words are built in a 16-word ring.
#define SHA512_LOAD(i) (W[i] = Bits::LoadBE64(p + 8 * (i)))
#define SHA512_EXPAND(i)                                                                  \
    (W[(i) & 15] += SmallSigma1(W[((i) - 2) & 15]) + W[((i) - 7) & 15] + SmallSigma0(W[((i) - 15) & 15]))

#define SHA512_16STEPS(j, W_AT)                                      \
    SHA512_STEP(a, b, c, d, e, f, g, h, x, y, (j) + 0, W_AT);              \
    SHA512_STEP(h, a, b, c, d, e, f, g, y, x, (j) + 1, W_AT);              \
    SHA512_STEP(g, h, a, b, c, d, e, f, x, y, (j) + 2, W_AT);              \
    SHA512_STEP(f, g, h, a, b, c, d, e, y, x, (j) + 3, W_AT);              \
    SHA512_STEP(e, f, g, h, a, b, c, d, x, y, (j) + 4, W_AT);              \
    SHA512_STEP(d, e, f, g, h, a, b, c, y, x, (j) + 5, W_AT);              \
    SHA512_STEP(c, d, e, f, g, h, a, b, x, y, (j) + 6, W_AT);              \
    SHA512_STEP(b, c, d, e, f, g, h, a, y, x, (j) + 7, W_AT);              \
    SHA512_STEP(a, b, c, d, e, f, g, h, x, y, (j) + 8, W_AT);              \
    SHA512_STEP(h, a, b, c, d, e, f, g, y, x, (j) + 9, W_AT);              \
    SHA512_STEP(g, h, a, b, c, d, e, f, x, y, (j) + 10, W_AT);             \
    SHA512_STEP(f, g, h, a, b, c, d, e, y, x, (j) + 11, W_AT);             \
    SHA512_STEP(e, f, g, h, a, b, c, d, x, y, (j) + 12, W_AT);             \
    SHA512_STEP(d, e, f, g, h, a, b, c, y, x, (j) + 13, W_AT);             \
    SHA512_STEP(c, d, e, f, g, h, a, b, x, y, (j) + 14, W_AT);             \
    SHA512_STEP(b, c, d, e, f, g, h, a, y, x, (j) + 15, W_AT)

void SHA512Compress::Portable(uint64_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint64_t W[16];
    uint64_t s0 = AState[0], s1 = AState[1], s2 = AState[2], s3 = AState[3];
    uint64_t s4 = AState[4], s5 = AState[5], s6 = AState[6], s7 = AState[7];
    for (const uint8_t* p = AData; ABlockCount != 0; --ABlockCount, p += 128) {
        uint64_t a = s0, b = s1, c = s2, d = s3, e = s4, f = s5, g = s6, h = s7;
        uint64_t x, y = b ^ c;
        const uint64_t* k = K;
        SHA512_16STEPS(0, SHA512_LOAD);
        // A loop of 16 steps (which bring a..h, x and y back to their roles)
        // rather than straight code: fully unrolled, calls of two or more
        // blocks ran far slower than the blocks one by one.
#pragma GCC unroll 1
        for (int j = 0; j < 4; ++j) {
            k += 16;
            SHA512_16STEPS(0, SHA512_EXPAND);
        }
        s0 += a; s1 += b; s2 += c; s3 += d; s4 += e; s5 += f; s6 += g; s7 += h;
    }
    AState[0] = s0; AState[1] = s1; AState[2] = s2; AState[3] = s3;
    AState[4] = s4; AState[5] = s5; AState[6] = s6; AState[7] = s7;
    TArrayOps::SecureZero(W, sizeof(W));
}

#undef SHA512_16STEPS
#undef SHA512_EXPAND
#undef SHA512_LOAD
#undef SHA512_STEP

TSHA2_512Base::TSHA2_512Base(int32_t AHashSize) : TBlockHash(AHashSize, 128, -1) {}

void TSHA2_512Base::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    Compress(State.data(), AData + AIndex, 1);
}

void TSHA2_512Base::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    Compress(State.data(), AData, ABlockCount);
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 128;
}

void TSHA2_512Base::Finish()
{
    // The bit length is count * 8 as a 128-bit number: exact for any byte count.
    uint8_t length[16];
    Bits::StoreBE64(length, ProcessedBytesCount >> 61);
    Bits::StoreBE64(length + 8, ProcessedBytesCount << 3);
    PadWithLength(length, 16);
}

void TSHA2_512Base::GetResult(uint8_t* AOutput)
{
    // SHA-512/224 ends on the upper half of word 3.
    const size_t words = static_cast<size_t>(HashSize) / 8;
    for (size_t i = 0; i < words; ++i) Bits::StoreBE64(AOutput + 8 * i, State[i]);
    if (HashSize % 8 != 0) Bits::StoreBE32(AOutput + 8 * words, static_cast<uint32_t>(State[words] >> 32));
}

} // namespace HashLib
