// CRC-64 folding with PCLMULQDQ: eight 16-byte lanes run in parallel and are
// then folded into one 128-bit remainder, which the table path finishes.
#include "Crc.h"

#include <immintrin.h>

namespace {
constexpr uint64_t kPoly = 0xAD93D23594C935A9ULL; // x^64 implied

// x^k mod P in the normal bit order.
constexpr uint64_t XPowMod(unsigned k)
{
    uint64_t r = 1;
    for (unsigned i = 0; i < k; ++i) {
        const bool top = (r >> 63) != 0;
        r <<= 1;
        if (top) r ^= kPoly;
    }
    return r;
}

constexpr uint64_t Reflect64(uint64_t v)
{
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i) {
        r = (r << 1) | (v & 1);
        v >>= 1;
    }
    return r;
}

// A reflected carry-less product carries one extra factor x, so each fold
// constant is one power lower than the distance it moves a half.
constexpr uint64_t FoldConst(unsigned AExponent) { return Reflect64(XPowMod(AExponent - 1)); }

// Constants to move a 128-bit lane forward by ADistance bits: the low half
// is multiplied by x^(ADistance+64), the high half by x^ADistance.
template <unsigned ADistance>
inline __m128i FoldKeys()
{
    constexpr uint64_t kLow = FoldConst(ADistance + 64);
    constexpr uint64_t kHigh = FoldConst(ADistance);
    return _mm_set_epi64x(static_cast<long long>(kHigh), static_cast<long long>(kLow));
}

inline __m128i Fold(__m128i AAcc, __m128i AKeys)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(AAcc, AKeys, 0x00), _mm_clmulepi64_si128(AAcc, AKeys, 0x11));
}

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
} // namespace

namespace crc_detail {
size_t Crc64FoldClmul(uint64_t ACrc, const uint8_t* AData, size_t ALength, uint8_t AOut[16])
{
    const uint8_t* p = AData;
    size_t n = ALength;
    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi64_si128(static_cast<long long>(ACrc)));
    __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
    __m128i x4 = Load(p + 64), x5 = Load(p + 80), x6 = Load(p + 96), x7 = Load(p + 112);
    p += 128;
    n -= 128;

    const __m128i k1024 = FoldKeys<1024>();
    while (n >= 128) {
        x0 = _mm_xor_si128(Fold(x0, k1024), Load(p));
        x1 = _mm_xor_si128(Fold(x1, k1024), Load(p + 16));
        x2 = _mm_xor_si128(Fold(x2, k1024), Load(p + 32));
        x3 = _mm_xor_si128(Fold(x3, k1024), Load(p + 48));
        x4 = _mm_xor_si128(Fold(x4, k1024), Load(p + 64));
        x5 = _mm_xor_si128(Fold(x5, k1024), Load(p + 80));
        x6 = _mm_xor_si128(Fold(x6, k1024), Load(p + 96));
        x7 = _mm_xor_si128(Fold(x7, k1024), Load(p + 112));
        p += 128;
        n -= 128;
    }

    const __m128i k128 = FoldKeys<128>();
    __m128i acc = x0;
    acc = _mm_xor_si128(Fold(acc, k128), x1);
    acc = _mm_xor_si128(Fold(acc, k128), x2);
    acc = _mm_xor_si128(Fold(acc, k128), x3);
    acc = _mm_xor_si128(Fold(acc, k128), x4);
    acc = _mm_xor_si128(Fold(acc, k128), x5);
    acc = _mm_xor_si128(Fold(acc, k128), x6);
    acc = _mm_xor_si128(Fold(acc, k128), x7);
    while (n >= 16) {
        acc = _mm_xor_si128(Fold(acc, k128), Load(p));
        p += 16;
        n -= 16;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut), acc);
    return ALength - n;
}
} // namespace crc_detail
