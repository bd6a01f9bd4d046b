/*
 * Compresses 128-byte blocks for the SHA-512 family and streams messages into that compression.
 * There is a portable, fully unrolled form and an AVX2 form, and the first call picks one for the
 * whole process. TSHA2_512Base keeps eight 64-bit chaining words in host order and sends both
 * buffered blocks and runs of whole input blocks to the compression. It pads with a 128-bit bit
 * length and writes words out big-endian for the digests.
 */
#include "HlpSHA2_512Base.h"

#include "HlpArrayOps.h"
#include "HlpBits.h"
#include "HlpCpuFeatures.h"

namespace {

alignas(64) constexpr uint64_t K[80] = {
    0x428A2F98D728AE22, 0x7137449123EF65CD, 0xB5C0FBCFEC4D3B2F, 0xE9B5DBA58189DBBC, 0x3956C25BF348B538,
    0x59F111F1B605D019, 0x923F82A4AF194F9B, 0xAB1C5ED5DA6D8118, 0xD807AA98A3030242, 0x12835B0145706FBE,
    0x243185BE4EE4B28C, 0x550C7DC3D5FFB4E2, 0x72BE5D74F27B896F, 0x80DEB1FE3B1696B1, 0x9BDC06A725C71235,
    0xC19BF174CF692694, 0xE49B69C19EF14AD2, 0xEFBE4786384F25E3, 0x0FC19DC68B8CD5B5, 0x240CA1CC77AC9C65,
    0x2DE92C6F592B0275, 0x4A7484AA6EA6E483, 0x5CB0A9DCBD41FBD4, 0x76F988DA831153B5, 0x983E5152EE66DFAB,
    0xA831C66D2DB43210, 0xB00327C898FB213F, 0xBF597FC7BEEF0EE4, 0xC6E00BF33DA88FC2, 0xD5A79147930AA725,
    0x06CA6351E003826F, 0x142929670A0E6E70, 0x27B70A8546D22FFC, 0x2E1B21385C26C926, 0x4D2C6DFC5AC42AED,
    0x53380D139D95B3DF, 0x650A73548BAF63DE, 0x766A0ABB3C77B2A8, 0x81C2C92E47EDAEE6, 0x92722C851482353B,
    0xA2BFE8A14CF10364, 0xA81A664BBC423001, 0xC24B8B70D0F89791, 0xC76C51A30654BE30, 0xD192E819D6EF5218,
    0xD69906245565A910, 0xF40E35855771202A, 0x106AA07032BBD1B8, 0x19A4C116B8D2D0C8, 0x1E376C085141AB53,
    0x2748774CDF8EEB99, 0x34B0BCB5E19B48A8, 0x391C0CB3C5C95A63, 0x4ED8AA4AE3418ACB, 0x5B9CCA4F7763E373,
    0x682E6FF3D6B2B8A3, 0x748F82EE5DEFB2FC, 0x78A5636F43172F60, 0x84C87814A1F0AB72, 0x8CC702081A6439EC,
    0x90BEFFFA23631E28, 0xA4506CEBDE82BDE9, 0xBEF9A3F7B2C67915, 0xC67178F2E372532B, 0xCA273ECEEA26619C,
    0xD186B8C721C0C207, 0xEADA7DD6CDE0EB1E, 0xF57D4F7FEE6ED178, 0x06F067AA72176FBA, 0x0A637DC5A2C898A6,
    0x113F9804BEF90DAE, 0x1B710B35131C471B, 0x28DB77F523047D84, 0x32CAAB7B40C72493, 0x3C9EBE0A15C9BEBC,
    0x431D67C49C100D4C, 0x4CC5D4BECB3E42B6, 0x597F299CFC657E2A, 0x5FCB6FAB3AD6FAEC, 0x6C44198C4A475817,
};

// Nested rotations: the same values with fewer register copies, since a
// rotate overwrites its operand.
inline uint64_t BigSigma0(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x ^ Bits::RotateRight64(x, 5), 6), 28); }
// Works out to rotr 14 ^ rotr 18 ^ rotr 41; BigSigma0 above works out to rotr 28 ^ rotr 34 ^ rotr
// 39.
inline uint64_t BigSigma1(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x ^ Bits::RotateRight64(x, 23), 4), 14); }
// Works out to rotr 1 ^ rotr 8 ^ shr 7.
inline uint64_t SmallSigma0(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x, 7), 1) ^ (x >> 7); }
// Works out to rotr 19 ^ rotr 61 ^ shr 6.
inline uint64_t SmallSigma1(uint64_t x) { return Bits::RotateRight64(x ^ Bits::RotateRight64(x, 42), 19) ^ (x >> 6); }

using TCompressFunction = void (*)(uint64_t* AState, const uint8_t* AData, size_t ABlockCount);

TCompressFunction Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    // BMI2 is asked of the compiler's CPU check directly; because HasAVX2 is asked first, whatever
    // makes it false keeps the portable path.
    if (TCpuFeatures::HasAVX2() && __builtin_cpu_supports("bmi2")) return &SHA512Compress::Avx2;
#endif
    return &SHA512Compress::Portable;
}

// Chosen once per process.
void Compress(uint64_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    // A function-local static is set once, thread-safely, on first use; later changes to the
    // environment are not seen.
    static const TCompressFunction compress = Choose();
    compress(AState, AData, ABlockCount);
}

} // namespace

// One step; the callers rotate the roles of a..h instead of moving words.
// Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)), and b ^ c is the previous step's
// a ^ b: the two alternate between x and y.
#define SHA512_STEP(a, b, c, d, e, f, g, h, x, y, i, W_AT)                                \
    do {                                                                                 \
        const uint64_t t1 = h + BigSigma1(e) + (g ^ (e & (f ^ g))) + K[i] + W_AT(i);     \
        x = a ^ b;                                                                       \
        d += t1;                                                                         \
        h = t1 + BigSigma0(a) + (b ^ (x & y));                                           \
    } while (0)

// Words 0..15 come from the block; later words are built in a 16-word ring.
#define SHA512_LOAD(i) (W[i] = Bits::LoadBE64(p + 8 * (i)))
// W[i & 15] still holds word i - 16, so adding the other three terms turns it into word i in
// place. E.g. i = 16 updates W[0] from W[14], W[9] and W[1]. It runs inside step i's t1, once per
// step.
#define SHA512_EXPAND(i)                                                                  \
    (W[(i) & 15] += SmallSigma1(W[((i) - 2) & 15]) + W[((i) - 7) & 15] + SmallSigma0(W[((i) - 15) & 15]))

// Each step shifts the names by one: the new h becomes the next a, and d + t1 becomes the next e.
// After eight steps a..h name the same words again, and x and y swap so that each step reads the a
// ^ b its predecessor wrote.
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
        // y starts as b ^ c because step 0 reads it as the previous step's a ^ b.
        uint64_t x, y = b ^ c;
        SHA512_16STEPS(0, SHA512_LOAD);
        SHA512_16STEPS(16, SHA512_EXPAND);
        SHA512_16STEPS(32, SHA512_EXPAND);
        SHA512_16STEPS(48, SHA512_EXPAND);
        SHA512_16STEPS(64, SHA512_EXPAND);
        // Eighty steps are ten turns of the eight names, so a..h line up with s0..s7 again.
        s0 += a; s1 += b; s2 += c; s3 += d; s4 += e; s5 += f; s6 += g; s7 += h;
    }
    AState[0] = s0; AState[1] = s1; AState[2] = s2; AState[3] = s3;
    AState[4] = s4; AState[5] = s5; AState[6] = s6; AState[7] = s7;
    // W held words taken from the message and is cleared before return.
    TArrayOps::SecureZero(W, sizeof(W));
}

#undef SHA512_16STEPS
#undef SHA512_EXPAND
#undef SHA512_LOAD
#undef SHA512_STEP

// 128-byte blocks, a one-block buffer and eight zero words; the leaves load their start values in
// Initialize.
TSHA2_512Base::TSHA2_512Base(int32_t AHashSize) : TBlockHash(AHashSize, 128, -1), State(8, 0) {}

void TSHA2_512Base::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    // The data length is ignored; one 128-byte block at AData + AIndex is compressed.
    Compress(State.data(), AData + AIndex, 1);
}

void TSHA2_512Base::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    Compress(State.data(), AData, ABlockCount);
    // The base version counts and compresses block by block. This override makes a single
    // compression call instead, so it adds all the blocks' bytes to the count itself.
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 128;
}

void TSHA2_512Base::Finish()
{
    // The bit length is count * 8 as a 128-bit number: exact for any byte count.
    const uint64_t count = ProcessedBytesCount; // read before the padding counts itself
    const int32_t n = Buffer.Pos;
    // The 16-byte length must end on a block edge. Pos 100 gives 12 + 16 bytes; Pos 120 gives 120
    // + 16, running into a second block. pad fits the largest case, 128 + 16 at Pos 112.
    const int32_t padLen = n < 112 ? 112 - n : 240 - n;
    uint8_t pad[144] = {};
    pad[0] = 0x80;
    // These are the high and low halves of count * 8; e.g. a count of 2^61 bytes gives 1 and 0.
    Bits::StoreBE64(pad + padLen, count >> 61);
    Bits::StoreBE64(pad + padLen + 8, count << 3);
    TransformPtr(pad, static_cast<size_t>(padLen) + 16);
}

TBytes TSHA2_512Base::StateToBytes(size_t AWordCount) const
{
    TBytes result(AWordCount * 8);
    for (size_t i = 0; i < AWordCount; ++i) Bits::StoreBE64(result.data() + 8 * i, State[i]);
    return result;
}
