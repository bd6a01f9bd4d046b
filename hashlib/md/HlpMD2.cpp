#include "md/HlpMD2.h"

#include "core/HlpArrayOps.h"

#include <cstring>

namespace HashLib {

namespace {

// PI_SUBST of RFC 1319: a permutation of 0..255 built from the digits of pi.
constexpr uint8_t S[256] = {
     41,  46,  67, 201, 162, 216, 124,   1,  61,  54,  84, 161, 236, 240,   6,  19,
     98, 167,   5, 243, 192, 199, 115, 140, 152, 147,  43, 217, 188,  76, 130, 202,
     30, 155,  87,  60, 253, 212, 224,  22, 103,  66, 111,  24, 138,  23, 229,  18,
    190,  78, 196, 214, 218, 158, 222,  73, 160, 251, 245, 142, 187,  47, 238, 122,
    169, 104, 121, 145,  21, 178,   7,  63, 148, 194,  16, 137,  11,  34,  95,  33,
    128, 127,  93, 154,  90, 144,  50,  39,  53,  62, 204, 231, 191, 247, 151,   3,
    255,  25,  48, 179,  72, 165, 181, 209, 215,  94, 146,  42, 172,  86, 170, 198,
     79, 184,  56, 210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116,   4, 241,
     69, 157, 112,  89, 100, 113, 135,  32, 134,  91, 207, 101, 230,  45, 168,   2,
     27,  96,  37, 173, 174, 176, 185, 246,  28,  70,  97, 105,  52,  64, 126,  15,
     85,  71, 163,  35, 221,  81, 175,  58, 195,  92, 249, 206, 186, 197, 234,  38,
     44,  83,  13, 110, 133,  40, 132,   9, 211, 223, 205, 244,  65, 129,  77,  82,
    106, 220,  55, 200, 108, 193, 171, 250,  36, 225, 123,   8,  12, 189, 177,  74,
    120, 136, 149, 139, 227,  99, 232, 109, 233, 203, 213, 254,  59,   0,  29,  57,
    242, 239, 183,  14, 102,  88, 208, 228, 166, 119, 114, 248, 235, 117,  75,  10,
     49,  68,  80, 180, 143, 237,  31,  26, 219, 153, 141,  51, 159,  17, 131,  20,
};

// S followed by its first 17 entries again: S[(t + j) mod 256] for t < 256
// and j < 17 without the modulo.
constexpr auto kSExt = [] {
    struct {
        uint8_t V[256 + 17];
    } ext{};
    for (int i = 0; i < 256 + 17; ++i) ext.V[i] = S[i % 256];
    return ext;
}();
constexpr const uint8_t* SExt = kSExt.V;

} // namespace

TMD2::TMD2() : TBlockHash(16, 16, -1), State(16, 0), Checksum(16, 0) {}

void TMD2::Initialize()
{
    TArrayOps::ZeroFill(State);
    TArrayOps::ZeroFill(Checksum);
    TBlockHash::Initialize();
}

IHashPtr TMD2::Clone() const { return CloneOf(*this); }

void TMD2::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) { Compress(AData + AIndex, 1); }

void TMD2::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 16;
    Compress(AData, ABlockCount);
}

void TMD2::Compress(const uint8_t* AData, size_t ABlockCount)
{
    // The work array as 32-bit words, each holding one byte, in two copies:
    // a pass reads one and writes the other, so each step is one table load
    // and one XOR on the chain, the other operand loaded early, with no
    // read-modify-write of the word the next pass reads.
    uint32_t x[48], y[48];
    for (int i = 0; i < 16; ++i) x[i] = State[static_cast<size_t>(i)];
    uint8_t c[16];
    std::memcpy(c, Checksum.data(), 16);
    uint8_t l = c[15];
    for (const uint8_t* m = AData; ABlockCount != 0; --ABlockCount, m += 16) {
        for (int i = 0; i < 16; ++i) {
            x[16 + i] = m[i];
            x[32 + i] = x[i] ^ m[i];
        }
        // One long chain of table look-ups: every step needs the one before.
        // The first step of pass j reads S[(t + j - 1) mod 256] through the
        // extended table, so the addition sits in the address, off the chain.
        uint32_t t = 0;
        for (uint32_t j = 0; j < 18; j += 2) {
            const uint8_t* first = SExt + (j == 0 ? 0 : j - 1);
            t = y[0] = x[0] ^ first[t];
#pragma GCC unroll 47
            for (int k = 1; k < 48; ++k) t = y[k] = x[k] ^ S[t];
            t = x[0] = y[0] ^ SExt[t + j];
#pragma GCC unroll 47
            for (int k = 1; k < 48; ++k) t = x[k] = y[k] ^ S[t];
        }
        // The checksum is a chain of its own; the processor runs it beside
        // the one above.
        for (int k = 0; k < 16; ++k) l = c[k] ^= S[m[k] ^ l];
    }
    for (int i = 0; i < 16; ++i) State[static_cast<size_t>(i)] = static_cast<uint8_t>(x[i]);
    std::memcpy(Checksum.data(), c, 16);
    TArrayOps::SecureZero(x, sizeof(x));
    TArrayOps::SecureZero(y, sizeof(y));
}

void TMD2::Finish()
{
    // 1 to 16 bytes, each holding the count; a whole block when the message
    // fills its last block.
    const int32_t padLength = 16 - Buffer.Pos;
    uint8_t pad[16];
    std::memset(pad, padLength, sizeof(pad));
    TransformPtr(pad, static_cast<size_t>(padLength));
    // The checksum as it stands after the padding block, taken before
    // hashing it updates it once more.
    uint8_t checksum[16];
    std::memcpy(checksum, Checksum.data(), 16);
    TransformPtr(checksum, 16);
}

void TMD2::GetResult(uint8_t* AOutput) { std::memcpy(AOutput, State.data(), 16); }

} // namespace HashLib
