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
    std::array<uint8_t, 256> box{};
    for (int x = 0; x < 256; ++x) {
        // x^254 is the inverse of x (and 0 for 0).
        uint8_t inverse = 1;
        for (int i = 0; i < 254; ++i) inverse = Multiply(inverse, static_cast<uint8_t>(x));
        if (x == 0) inverse = 0;
        uint8_t s = 0x63;
        for (int k = 0; k < 5; ++k)
            s ^= static_cast<uint8_t>((inverse << k) | (inverse >> ((8 - k) & 7)));
        box[static_cast<size_t>(x)] = s;
    }
    return box;
}

} // namespace HashLib
