// The compression of GOST R 34.11-2012 with every 512-bit value in one
// register, kept transposed: lane s holds byte s of each of the eight words.
// LPS is then a 256-byte lookup (VBMI) for S, and for P and L together, per
// word position t, the word t broadcast to every lane and multiplied by the
// 8x8 bit matrices that take its bytes to output byte s (GFNI); the sum of
// the eight products is again transposed. Needs AVX-512 F/BW with VBMI and
// GFNI; the caller checks.

// GCC 12 warns inside its own AVX-512 headers (their "undefined" source
// operands) when these intrinsics are inlined into a target function.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include <cstdint>

namespace HashLib {

namespace {

#define SB_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))

struct TVectors {
    __m512i Pi0, Pi1, Pi2, Pi3;
    __m512i Matrix[8];
    __m512i Spread[8]; // byte indexes: word t of a transposed value into every lane
};

SB_TARGET inline __m512i LPS(const TVectors& AV, __m512i AX)
{
    const __m512i lo = _mm512_permutex2var_epi8(AV.Pi0, AX, AV.Pi1);
    const __m512i hi = _mm512_permutex2var_epi8(AV.Pi2, AX, AV.Pi3);
    const __m512i s = _mm512_mask_blend_epi8(_mm512_movepi8_mask(AX), lo, hi);
    __m512i p[8];
    for (int t = 0; t < 8; ++t)
        p[t] = _mm512_gf2p8affine_epi64_epi8(_mm512_permutexvar_epi8(AV.Spread[t], s), AV.Matrix[t], 0);
    const __m512i a = _mm512_ternarylogic_epi64(p[0], p[1], p[2], 0x96);
    const __m512i b = _mm512_ternarylogic_epi64(p[3], p[4], p[5], 0x96);
    return _mm512_ternarylogic_epi64(a, b, _mm512_xor_si512(p[6], p[7]), 0x96);
}

// Byte 8s + i of the result is byte 8i + s of AX (its own inverse).
SB_TARGET inline __m512i Transpose(__m512i AIndex, const void* AX)
{
    return _mm512_permutexvar_epi8(AIndex, _mm512_loadu_si512(AX));
}

} // namespace

/// h := g_N(h, m) for one block. APi is the substitution, AMatrices the 64
/// GFNI matrices (position t, output byte s at [8t + s]), AConstantsT the
/// twelve iteration constants already transposed.
SB_TARGET void StreebogCompressAvx512(uint64_t* AH, const uint64_t* AN, const uint64_t* AM, const uint8_t* APi,
                                      const uint64_t* AMatrices, const uint64_t* AConstantsT)
{
    TVectors v;
    v.Pi0 = _mm512_loadu_si512(APi);
    v.Pi1 = _mm512_loadu_si512(APi + 64);
    v.Pi2 = _mm512_loadu_si512(APi + 128);
    v.Pi3 = _mm512_loadu_si512(APi + 192);
    alignas(64) uint8_t index[64];
    for (int t = 0; t < 8; ++t) {
        v.Matrix[t] = _mm512_loadu_si512(AMatrices + 8 * t);
        for (int i = 0; i < 64; ++i) index[i] = static_cast<uint8_t>(8 * (i & 7) + t);
        v.Spread[t] = _mm512_load_si512(index);
    }
    for (int i = 0; i < 64; ++i) index[i] = static_cast<uint8_t>(8 * (i & 7) + (i >> 3));
    const __m512i transpose = _mm512_load_si512(index);

    const __m512i h = Transpose(transpose, AH);
    const __m512i m = Transpose(transpose, AM);
    __m512i k = LPS(v, _mm512_xor_si512(h, Transpose(transpose, AN)));
    __m512i s = LPS(v, _mm512_xor_si512(k, m));
    for (int i = 0; i < 11; ++i) {
        k = LPS(v, _mm512_xor_si512(k, _mm512_loadu_si512(AConstantsT + 8 * i)));
        s = LPS(v, _mm512_xor_si512(s, k));
    }
    k = LPS(v, _mm512_xor_si512(k, _mm512_loadu_si512(AConstantsT + 8 * 11)));
    const __m512i result = _mm512_xor_si512(_mm512_ternarylogic_epi64(s, k, m, 0x96), h);
    _mm512_storeu_si512(AH, _mm512_permutexvar_epi8(transpose, result));
}

#undef SB_TARGET

} // namespace HashLib

#pragma GCC diagnostic pop
