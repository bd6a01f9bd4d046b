#include "permutation/HlpGOST3411_2012.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"
#include "core/HlpHashLibStartup.h"
#include "core/HlpHashResult.h"

#include <bit>
#include <cstring>

namespace HashLib {

void StreebogCompressAvx512(uint64_t* AH, const uint64_t* AN, const uint64_t* AM, const uint8_t* APi,
                            const uint64_t* AMatrices, const uint64_t* AConstantsT);

namespace {

using TWords = TGOST3411_2012::TWords;

// The byte substitution pi (RFC 6986, section 6.1).
constexpr uint8_t kPi[256] = {
    252, 238, 221, 17, 207, 110, 49, 22, 251, 196, 250, 218, 35, 197, 4, 77,
    233, 119, 240, 219, 147, 46, 153, 186, 23, 54, 241, 187, 20, 205, 95, 193,
    249, 24, 101, 90, 226, 92, 239, 33, 129, 28, 60, 66, 139, 1, 142, 79,
    5, 132, 2, 174, 227, 106, 143, 160, 6, 11, 237, 152, 127, 212, 211, 31,
    235, 52, 44, 81, 234, 200, 72, 171, 242, 42, 104, 162, 253, 58, 206, 204,
    181, 112, 14, 86, 8, 12, 118, 18, 191, 114, 19, 71, 156, 183, 93, 135,
    21, 161, 150, 41, 16, 123, 154, 199, 243, 145, 120, 111, 157, 158, 178, 177,
    50, 117, 25, 61, 255, 53, 138, 126, 109, 84, 198, 128, 195, 189, 13, 87,
    223, 245, 36, 169, 62, 168, 67, 201, 215, 121, 214, 246, 124, 34, 185, 3,
    224, 15, 236, 222, 122, 148, 176, 188, 220, 232, 40, 80, 78, 51, 10, 74,
    167, 151, 96, 115, 30, 0, 98, 68, 26, 184, 56, 130, 100, 159, 38, 65,
    173, 69, 70, 146, 39, 94, 85, 47, 140, 163, 165, 125, 105, 213, 149, 59,
    7, 88, 179, 64, 134, 172, 29, 247, 48, 55, 107, 228, 136, 217, 231, 137,
    225, 27, 131, 73, 76, 63, 248, 254, 141, 83, 170, 144, 202, 216, 133, 97,
    32, 113, 103, 164, 45, 43, 9, 91, 203, 155, 37, 208, 190, 229, 108, 82,
    89, 166, 116, 210, 230, 244, 180, 192, 209, 102, 175, 194, 57, 75, 99, 182,
};

// The rows of the matrix A of the linear map l (RFC 6986, section 6.3):
// input bit j, counted from the least significant, selects row 63 - j.
constexpr uint64_t kA[64] = {
    0x8E20FAA72BA0B470, 0x47107DDD9B505A38, 0xAD08B0E0C3282D1C, 0xD8045870EF14980E,
    0x6C022C38F90A4C07, 0x3601161CF205268D, 0x1B8E0B0E798C13C8, 0x83478B07B2468764,
    0xA011D380818E8F40, 0x5086E740CE47C920, 0x2843FD2067ADEA10, 0x14AFF010BDD87508,
    0x0AD97808D06CB404, 0x05E23C0468365A02, 0x8C711E02341B2D01, 0x46B60F011A83988E,
    0x90DAB52A387AE76F, 0x486DD4151C3DFDB9, 0x24B86A840E90F0D2, 0x125C354207487869,
    0x092E94218D243CBA, 0x8A174A9EC8121E5D, 0x4585254F64090FA0, 0xACCC9CA9328A8950,
    0x9D4DF05D5F661451, 0xC0A878A0A1330AA6, 0x60543C50DE970553, 0x302A1E286FC58CA7,
    0x18150F14B9EC46DD, 0x0C84890AD27623E0, 0x0642CA05693B9F70, 0x0321658CBA93C138,
    0x86275DF09CE8AAA8, 0x439DA0784E745554, 0xAFC0503C273AA42A, 0xD960281E9D1D5215,
    0xE230140FC0802984, 0x71180A8960409A42, 0xB60C05CA30204D21, 0x5B068C651810A89E,
    0x456C34887A3805B9, 0xAC361A443D1C8CD2, 0x561B0D22900E4669, 0x2B838811480723BA,
    0x9BCF4486248D9F5D, 0xC3E9224312C8C1A0, 0xEFFA11AF0964EE50, 0xF97D86D98A327728,
    0xE4FA2054A80B329C, 0x727D102A548B194E, 0x39B008152ACB8227, 0x9258048415EB419D,
    0x492C024284FBAEC0, 0xAA16012142F35760, 0x550B8E9E21F7A530, 0xA48B474F9EF5DC18,
    0x70A6A56E2440598E, 0x3853DC371220A247, 0x1CA76E95091051AD, 0x0EDD37C48A08A6D8,
    0x07E095624504536C, 0x8D70C431AC02A736, 0xC83862965601DD1B, 0x641C314B2B8EE083,
};

// The iteration constants C1..C12 as RFC 6986 (section 6.2) prints them,
// most significant byte first.
constexpr const char* kRoundConstantsHex[12] = {
    "b1085bda1ecadae9ebcb2f81c0657c1f2f6a76432e45d016714eb88d7585c4fc4b7ce09192676901a2422a08a460d31505767436cc744d23dd806559f2a64507",
    "6fa3b58aa99d2f1a4fe39d460f70b5d7f3feea720a232b9861d55e0f16b501319ab5176b12d699585cb561c2db0aa7ca55dda21bd7cbcd56e679047021b19bb7",
    "f574dcac2bce2fc70a39fc286a3d843506f15e5f529c1f8bf2ea7514b1297b7bd3e20fe490359eb1c1c93a376062db09c2b6f443867adb31991e96f50aba0ab2",
    "ef1fdfb3e81566d2f948e1a05d71e4dd488e857e335c3c7d9d721cad685e353fa9d72c82ed03d675d8b71333935203be3453eaa193e837f1220cbebc84e3d12e",
    "4bea6bacad4747999a3f410c6ca923637f151c1f1686104a359e35d7800fffbdbfcd1747253af5a3dfff00b723271a167a56a27ea9ea63f5601758fd7c6cfe57",
    "ae4faeae1d3ad3d96fa4c33b7a3039c02d66c4f95142a46c187f9ab49af08ec6cffaa6b71c9ab7b40af21f66c2bec6b6bf71c57236904f35fa68407a46647d6e",
    "f4c70e16eeaac5ec51ac86febf240954399ec6c7e6bf87c9d3473e33197a93c90992abc52d822c3706476983284a05043517454ca23c4af38886564d3a14d493",
    "9b1f5b424d93c9a703e7aa020c6e41414eb7f8719c36de1e89b4443b4ddbc49af4892bcb929b069069d18d2bd1a5c42f36acc2355951a8d9a47f0dd4bf02e71e",
    "378f5a541631229b944c9ad8ec165fde3a7d3a1b258942243cd955b7e00d0984800a440bdbb2ceb17b2b8a9aa6079c540e38dc92cb1f2a607261445183235adb",
    "abbedea680056f52382ae548b2e4f3f38941e71cff8a78db1fffe18a1b3361039fe76702af69334b7a1e6c303b7652f43698fad1153bb6c374b4c7fb98459ced",
    "7bcd9ed0efc889fb3002c6cd635afe94d8fa6bbbebab076120018021148466798a1d71efea48b9caefbacd1d7d476e98dea2594ac06fd85d6bcaa4cd81f32d1b",
    "378ee767f11631bad21380b00449b17acda43c32bcdf1d77f82012d430219f9b5d80ef9d1891cc86e71da4aa88e12852faf417d5d9b21b9948bc924af11bd720",
};

alignas(64) uint64_t GLPS[8][256];
TWords GRoundConstants[12];
TWords GIV256;
TWords GIV512;
// For the vector path: the GFNI matrices of l, byte position t to output
// byte s at [t][s], and the constants with their 8x8 byte matrix transposed.
alignas(64) uint64_t GAffine[8][8];
alignas(64) uint64_t GRoundConstantsT[12][8];

// The 64 bytes of AX as an 8x8 matrix of words and their bytes, transposed.
void TransposeBytes(const uint64_t* AX, uint64_t* AY)
{
    for (int i = 0; i < 8; ++i) {
        AY[i] = 0;
        for (int s = 0; s < 8; ++s) AY[i] |= ((AX[s] >> (8 * i)) & 0xFF) << (8 * s);
    }
}

int HexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

void BuildTables()
{
    // l is linear: l(v) for every byte v at position k is the sum of the
    // rows its bits select, built up one bit at a time.
    uint64_t l[256];
    for (int k = 0; k < 8; ++k) {
        l[0] = 0;
        for (int v = 1; v < 256; ++v) {
            const int low = std::countr_zero(static_cast<unsigned>(v));
            l[v] = l[v & (v - 1)] ^ kA[63 - (8 * k + low)];
        }
        for (int b = 0; b < 256; ++b) GLPS[k][b] = l[kPi[b]];
    }
    for (int i = 0; i < 12; ++i) {
        // Printed byte p is byte 63 - p of the value.
        TWords& c = GRoundConstants[i];
        c.fill(0);
        for (int p = 0; p < 64; ++p) {
            const char* hex = kRoundConstantsHex[i] + 2 * p;
            const int significance = 63 - p;
            c[significance / 8] |= uint64_t(HexDigit(hex[0]) << 4 | HexDigit(hex[1])) << (8 * (significance % 8));
        }
    }
    GIV256.fill(0x0101010101010101);
    GIV512.fill(0);
    for (int t = 0; t < 8; ++t)
        for (int s = 0; s < 8; ++s) {
            // Output bit i of the product selects input bits k: byte 7 - i.
            uint64_t matrix = 0;
            for (int i = 0; i < 8; ++i)
                for (int k = 0; k < 8; ++k)
                    matrix |= ((kA[63 - 8 * t - k] >> (8 * s + i)) & 1) << (8 * (7 - i) + k);
            GAffine[t][s] = matrix;
        }
    for (int i = 0; i < 12; ++i) TransposeBytes(GRoundConstants[i].data(), GRoundConstantsT[i]);
}

constexpr THashLibStartup::TTables kTables{THashLibStartup::TTableStep::GOST3411_2012, &BuildTables, nullptr};
const bool registered = THashLibStartup::RegisterTables(kTables);

// Also when the start-up ran before this unit's registration (an object
// made by another unit's static initialiser).
void EnsureBuilt() { THashLibStartup::EnsureTables(kTables); }

// L(P(S(x))): byte t of word i after P is byte i of word t, so word i of the
// result gathers byte i of every word through the table of its position.
inline void LPS(const uint64_t (&x)[8], uint64_t (&y)[8])
{
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const int s = 8 * i;
        y[i] = GLPS[0][(x[0] >> s) & 0xFF] ^ GLPS[1][(x[1] >> s) & 0xFF] ^ GLPS[2][(x[2] >> s) & 0xFF] ^
               GLPS[3][(x[3] >> s) & 0xFF] ^ GLPS[4][(x[4] >> s) & 0xFF] ^ GLPS[5][(x[5] >> s) & 0xFF] ^
               GLPS[6][(x[6] >> s) & 0xFF] ^ GLPS[7][(x[7] >> s) & 0xFF];
    }
}

inline void XorInto(uint64_t (&x)[8], const uint64_t* a, const uint64_t* b)
{
    for (int i = 0; i < 8; ++i) x[i] = a[i] ^ b[i];
}

// h := g_N(h, m) = E(LPS(h ^ N), m) ^ h ^ m.
void Compress(uint64_t* AH, const uint64_t* AN, const uint64_t (&AM)[8])
{
    uint64_t t[8], k[8], s[8];
    XorInto(t, AH, AN);
    LPS(t, k);
    XorInto(t, k, AM);
    LPS(t, s);
    for (int i = 0; i < 11; ++i) {
        XorInto(t, k, GRoundConstants[i].data());
        LPS(t, k);
        XorInto(t, s, k);
        LPS(t, s);
    }
    XorInto(t, k, GRoundConstants[11].data());
    LPS(t, k);
    for (int i = 0; i < 8; ++i) AH[i] ^= s[i] ^ k[i] ^ AM[i];
}

void CompressAvx512(uint64_t* AH, const uint64_t* AN, const uint64_t (&AM)[8])
{
    StreebogCompressAvx512(AH, AN, AM, kPi, &GAffine[0][0], &GRoundConstantsT[0][0]);
}

using TCompressFunction = void (*)(uint64_t*, const uint64_t*, const uint64_t (&)[8]);

TCompressFunction SelectCompress()
{
    static const TCompressFunction selected = TCpuFeatures::HasVBMIAndGFNI() ? &CompressAvx512 : &Compress;
    return selected;
}

// AX := AX + AY modulo 2^512.
inline void Add512(uint64_t* AX, const uint64_t (&AY)[8])
{
    uint64_t carry = 0;
    for (int i = 0; i < 8; ++i) {
        const uint64_t a = AX[i] + carry;
        carry = a < carry;
        AX[i] = a + AY[i];
        carry += AX[i] < a;
    }
}

// AN := AN + AValue modulo 2^512; the carry runs as far as it goes.
inline void AddCounter(uint64_t* AN, uint64_t AValue)
{
    AN[0] += AValue;
    if (AN[0] >= AValue) return;
    for (int i = 1; i < 8; ++i)
        if (++AN[i] != 0) return;
}

const TWords kZero{};

} // namespace

TGOST3411_2012::TGOST3411_2012(int32_t AHashSize, const TWords& AIV) : THash(AHashSize, 64), IV(AIV)
{
    (void)registered;
    Initialize();
}

const uint64_t* TGOST3411_2012::LPSTable(int AIndex)
{
    EnsureBuilt();
    return GLPS[AIndex];
}

const TWords& TGOST3411_2012::RoundConstant(int AIndex)
{
    EnsureBuilt();
    return GRoundConstants[AIndex];
}

const char* TGOST3411_2012::ActivePath() { return SelectCompress() == &Compress ? "portable" : "avx512"; }

void TGOST3411_2012::Initialize()
{
    N.fill(0);
    Sigma.fill(0);
    State = IV;
    Block.fill(0);
    BlockLength = 0;
}

void TGOST3411_2012::TransformPtr(const uint8_t* AData, size_t ALength)
{
    // An empty vector's data is null: nothing to copy, not even 0 bytes.
    if (ALength == 0) return;
    uint64_t m[8];
    const TCompressFunction compress = SelectCompress();
    auto absorb = [&](const uint8_t* ABlock) {
        for (int i = 0; i < 8; ++i) m[i] = Bits::LoadLE64(ABlock + 8 * i);
        compress(State.data(), N.data(), m);
        AddCounter(N.data(), 512);
        Add512(Sigma.data(), m);
    };
    if (BlockLength != 0) {
        const size_t take = std::min(ALength, static_cast<size_t>(64 - BlockLength));
        std::memcpy(Block.data() + BlockLength, AData, take);
        BlockLength += static_cast<int32_t>(take);
        AData += take;
        ALength -= take;
        if (BlockLength < 64) return;
        absorb(Block.data());
        BlockLength = 0;
    }
    for (; ALength >= 64; ALength -= 64, AData += 64) absorb(AData);
    if (ALength != 0) {
        std::memcpy(Block.data(), AData, ALength);
        BlockLength = static_cast<int32_t>(ALength);
    }
    TArrayOps::SecureZero(m, sizeof(m));
}

IHashResultPtr TGOST3411_2012::TransformFinal()
{
    // The standard's padding 0...01 | M, in message order.
    uint8_t last[64] = {};
    std::memcpy(last, Block.data(), static_cast<size_t>(BlockLength));
    last[BlockLength] = 0x01;
    uint64_t m[8];
    for (int i = 0; i < 8; ++i) m[i] = Bits::LoadLE64(last + 8 * i);
    const TCompressFunction compress = SelectCompress();
    compress(State.data(), N.data(), m);
    AddCounter(N.data(), 8 * static_cast<uint64_t>(BlockLength));
    Add512(Sigma.data(), m);
    uint64_t n[8], sigma[8];
    std::copy(N.begin(), N.end(), n);
    std::copy(Sigma.begin(), Sigma.end(), sigma);
    compress(State.data(), kZero.data(), n);
    compress(State.data(), kZero.data(), sigma);
    TArrayOps::SecureZero(last, sizeof(last));
    TArrayOps::SecureZero(m, sizeof(m));

    uint8_t digest[64];
    for (int i = 0; i < 8; ++i) Bits::StoreLE64(digest + 8 * i, State[static_cast<size_t>(i)]);
    Initialize();
    // The 256-bit digest is the most significant half of h.
    return std::make_shared<THashResult>(digest + 64 - HashSize, static_cast<size_t>(HashSize));
}

namespace {

// The initial values are start-up tables too: they must be built before
// one is copied.
const TWords& StartedIV(const TWords& AIV)
{
    THashLibStartup::Initialize();
    EnsureBuilt();
    return AIV;
}

} // namespace

TGOST3411_2012_256::TGOST3411_2012_256() : TGOST3411_2012(32, StartedIV(GIV256)) {}

IHashPtr TGOST3411_2012_256::Clone() const { return CloneOf(*this); }

TGOST3411_2012_512::TGOST3411_2012_512() : TGOST3411_2012(64, StartedIV(GIV512)) {}

IHashPtr TGOST3411_2012_512::Clone() const { return CloneOf(*this); }

} // namespace HashLib
