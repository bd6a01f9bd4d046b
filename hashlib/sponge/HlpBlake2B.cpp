/*
 * Picks BLAKE2b's compression function once per process from the CPU's features and reports which
 * one was taken. The portable path instantiates the shared BLAKE2 template with 64-bit words,
 * rotations 32, 24, 16 and 63, twelve rounds and RFC 7693's IV.
 */
#include "sponge/HlpBlake2B.h"

#include "core/HlpCpuFeatures.h"
#include "sponge/HlpBlake2Portable.h"

namespace HashLib {

namespace {

Blake2BCompress::TFunction Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    // Where vector steps are slow, the scalar code wins at every level.
    if (TCpuFeatures::SlowVectorChains()) return &Blake2BCompress::Portable;
    // This is checked after the slow-vector test, so that test overrides even AVX-512; when both
    // are present, AVX-512 is preferred over AVX2.
    if (TCpuFeatures::HasAVX512()) return &Blake2BCompress::Avx512;
    if (TCpuFeatures::HasAVX2()) return &Blake2BCompress::Avx2;
#endif
    return &Blake2BCompress::Portable;
}

} // namespace

Blake2BCompress::TFunction Blake2BCompress::Chosen()
{
    static const TFunction compress = Choose();
    return compress;
}

void Blake2BCompress::Portable(uint64_t* AState, uint64_t& AT0, uint64_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
                                uint64_t AIncrement, uint64_t AF0, uint64_t AF1)
{
    Blake2PortableCompress<uint64_t, 32, 24, 16, 63, 12>(AState, AT0, AT1, ABlocks, ABlockCount, AIncrement, AF0, AF1, IV);
}

const char* TBlake2B::ActivePath()
{
    const Blake2BCompress::TFunction compress = Blake2BCompress::Chosen();
    if (compress == &Blake2BCompress::Avx512) return "avx512";
    if (compress == &Blake2BCompress::Avx2) return "avx2";
    return "portable";
}

} // namespace HashLib
