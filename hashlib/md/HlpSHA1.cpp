/*
 * Makes TSHA1 a TSHA0 whose block function is chosen once per process: the SHA-extensions version
 * on x86 when the processor reports them, else the portable one with ARot = 1. Expand adds the
 * one-bit rotation.
 */
#include "md/HlpSHA1.h"

#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"

namespace HashLib {

// In HlpSHA1_shani.cpp, built for the SHA extensions.
void SHA1CompressBlocksShaNi(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);

TSHA0::TCompressFunction TSHA1::SelectCompress()
{
#if defined(__x86_64__) || defined(__i386__)
    // Function-local static: HasSHA is asked on the first call only.
    static const TCompressFunction chosen = TCpuFeatures::HasSHA() ? &SHA1CompressBlocksShaNi : &TSHA0::CompressSHA1;
#else
    static const TCompressFunction chosen = &TSHA0::CompressSHA1;
#endif
    return chosen;
}

TSHA1::TSHA1() : TSHA0(SelectCompress(), typeid(TSHA1)) {}

const char* TSHA1::ActivePath() { return SelectCompress() == &TSHA0::CompressSHA1 ? "portable" : "shani"; }

IHashPtr TSHA1::Clone() const { return CloneOf(*this); }

void TSHA1::Expand(uint32_t (&AW)[80]) const
{
#pragma GCC unroll 64
    for (int t = 16; t < 80; ++t)
        AW[t] = Bits::RotateLeft32(AW[t - 3] ^ AW[t - 8] ^ AW[t - 14] ^ AW[t - 16], 1);
}

} // namespace HashLib
