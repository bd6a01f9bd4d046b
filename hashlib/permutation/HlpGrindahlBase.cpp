#include "permutation/HlpGrindahlBase.h"

namespace HashLib {

uint8_t Grindahl::Multiply(uint8_t A, uint8_t B)
{
    uint8_t product = 0;
    while (B != 0) {
        if (B & 1) product ^= A;
        A = static_cast<uint8_t>((A << 1) ^ ((A & 0x80) ? 0x1B : 0));
        B >>= 1;
    }
    return product;
}

std::array<uint8_t, 256> Grindahl::AesSBox()
{
    // Powers of the generator 3 give logarithms, and the inverse of x is
    // 3^(255 - log x): one pass over the field instead of x^254 for each x.
    uint8_t power[255], log[256] = {};
    uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = p;
        log[p] = static_cast<uint8_t>(i);
        p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0)); // p * 3
    }
    std::array<uint8_t, 256> box{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t inverse = x == 0 ? 0 : power[(255 - log[x]) % 255];
        uint8_t s = 0x63;
        for (int k = 0; k < 5; ++k)
            s ^= static_cast<uint8_t>((inverse << k) | (inverse >> ((8 - k) & 7)));
        box[static_cast<size_t>(x)] = s;
    }
    return box;
}

} // namespace HashLib
