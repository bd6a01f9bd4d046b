// Whirlpool's block function on one 512-bit register: the state matrix is a
// register, a row in each 64-bit lane. The S-box is a 256-byte permutation
// lookup (VBMI), the column shift one byte permutation, and the row mixing
// products by 2, 4 and 8 in GF(2^8) (GFNI) with byte rotations inside the
// lanes. Needs AVX-512 F/BW with VBMI and GFNI; the caller checks.
// GCC 12 warns inside its own AVX-512 headers (their "undefined" source
// operands) when these intrinsics are inlined into a target function.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace HashLib {

namespace {

// The 8x8 bit matrix of multiplication by AFactor modulo x^8 + x^4 + x^3 +
// x^2 + 1, in the layout of GF2P8AFFINEQB: byte 7 - i selects the input bits
// of output bit i.
constexpr uint64_t MulMatrix(uint32_t AFactor)
{
    uint32_t column[8] = {};
    uint32_t power = AFactor;
    for (int k = 0; k < 8; ++k) {
        column[k] = power;
        power <<= 1;
        if (power & 0x100) power ^= 0x11D;
    }
    uint64_t matrix = 0;
    for (int i = 0; i < 8; ++i) {
        uint64_t row = 0;
        for (int k = 0; k < 8; ++k) row |= uint64_t((column[k] >> i) & 1) << k;
        matrix |= row << (8 * (7 - i));
    }
    return matrix;
}

#define WP_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))

struct TRound {
    __m512i S0, S1, S2, S3; // the S-box in four 64-byte quarters
    __m512i Shift;          // column j moves down j rows
    __m512i Mul2, Mul4, Mul8;
};

// theta(pi(gamma(AX))): row mixing of the shifted, substituted state.
WP_TARGET inline __m512i Rho(const TRound& AR, __m512i AX)
{
    const __m512i lo = _mm512_permutex2var_epi8(AR.S0, AX, AR.S1);
    const __m512i hi = _mm512_permutex2var_epi8(AR.S2, AX, AR.S3);
    const __m512i g = _mm512_mask_blend_epi8(_mm512_movepi8_mask(AX), lo, hi);
    const __m512i a = _mm512_permutexvar_epi8(AR.Shift, g);
    const __m512i a2 = _mm512_gf2p8affine_epi64_epi8(a, AR.Mul2, 0);
    const __m512i a4 = _mm512_gf2p8affine_epi64_epi8(a, AR.Mul4, 0);
    const __m512i a8 = _mm512_gf2p8affine_epi64_epi8(a, AR.Mul8, 0);
    // Byte j of a row gets the sum over d of c[d] * byte (j - d), with
    // c = (1, 1, 4, 1, 8, 5, 2, 9); rotating a lane left by 8d bits moves
    // byte j - d to j.
    const __m512i t1 = _mm512_ternarylogic_epi64(a, _mm512_rol_epi64(a, 8), _mm512_rol_epi64(a4, 16), 0x96);
    const __m512i t2 = _mm512_ternarylogic_epi64(_mm512_rol_epi64(a, 24), _mm512_rol_epi64(a8, 32),
                                                 _mm512_rol_epi64(_mm512_xor_si512(a4, a), 40), 0x96);
    const __m512i t3 = _mm512_ternarylogic_epi64(t1, _mm512_rol_epi64(a2, 48),
                                                 _mm512_rol_epi64(_mm512_xor_si512(a8, a), 56), 0x96);
    return _mm512_xor_si512(t2, t3);
}

} // namespace

WP_TARGET void WhirlPoolCompressAvx512(uint64_t* AState, const uint8_t* AData, size_t ABlockCount,
                                       const uint8_t* ASBox)
{
    TRound r;
    r.S0 = _mm512_loadu_si512(ASBox);
    r.S1 = _mm512_loadu_si512(ASBox + 64);
    r.S2 = _mm512_loadu_si512(ASBox + 128);
    r.S3 = _mm512_loadu_si512(ASBox + 192);
    alignas(64) uint8_t shift[64];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) shift[8 * i + j] = static_cast<uint8_t>(8 * ((i - j) & 7) + j);
    r.Shift = _mm512_load_si512(shift);
    r.Mul2 = _mm512_set1_epi64(static_cast<long long>(MulMatrix(2)));
    r.Mul4 = _mm512_set1_epi64(static_cast<long long>(MulMatrix(4)));
    r.Mul8 = _mm512_set1_epi64(static_cast<long long>(MulMatrix(8)));
    // Round constant r is the S-box row 8(r - 1).., in row 0.
    __m512i rc[10];
    for (int i = 0; i < 10; ++i) rc[i] = _mm512_maskz_loadu_epi64(1, ASBox + 8 * i);

    // The portable state words hold a row most significant byte first.
    const __m512i swap = _mm512_set4_epi32(0x08090A0B, 0x0C0D0E0F, 0x00010203, 0x04050607);
    __m512i h = _mm512_shuffle_epi8(_mm512_loadu_si512(AState), swap);
    for (; ABlockCount != 0; --ABlockCount, AData += 64) {
        const __m512i m = _mm512_loadu_si512(AData);
        __m512i k = h;
        __m512i s = _mm512_xor_si512(m, k);
        for (int i = 0; i < 10; ++i) {
            k = _mm512_xor_si512(Rho(r, k), rc[i]);
            s = _mm512_xor_si512(Rho(r, s), k);
        }
        h = _mm512_ternarylogic_epi64(h, s, m, 0x96);
    }
    _mm512_storeu_si512(AState, _mm512_shuffle_epi8(h, swap));
}

#undef WP_TARGET

} // namespace HashLib

#pragma GCC diagnostic pop
