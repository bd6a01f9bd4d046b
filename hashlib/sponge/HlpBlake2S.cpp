/*
 * Chooses, once per process, which BLAKE2s compression function runs, and builds the scalar one
 * from the shared portable loop.
 */
#include "sponge/HlpBlake2S.h"

#include "core/HlpCpuFeatures.h"
#include "sponge/HlpBlake2Portable.h"

namespace HashLib {

namespace {

Blake2SCompress::TFunction Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    // Where vector steps are slow, the scalar code wins at every level.
    if (TCpuFeatures::SlowVectorChains()) return &Blake2SCompress::Portable;
    // AVX-512 is tried before SSE4.1, so a CPU with both takes the AVX-512 path.
    if (TCpuFeatures::HasAVX512()) return &Blake2SCompress::Avx512;
    if (TCpuFeatures::HasSSE41()) return &Blake2SCompress::Sse41;
#endif
    return &Blake2SCompress::Portable;
}

} // namespace

Blake2SCompress::TFunction Blake2SCompress::Chosen()
{
    // A function-local static is initialised once, on the first call and thread-safely, so Choose
    // queries the CPU only once.
    static const TFunction compress = Choose();
    return compress;
}

void Blake2SCompress::Portable(uint32_t* AState, uint32_t& AT0, uint32_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
                                uint32_t AIncrement, uint32_t AF0, uint32_t AF1)
{
    // Rotations 16, 12, 8 and 7 with ten rounds are BLAKE2s's.
    Blake2PortableCompress<uint32_t, 16, 12, 8, 7, 10>(AState, AT0, AT1, ABlocks, ABlockCount, AIncrement, AF0, AF1, IV);
}

const char* TBlake2S::ActivePath()
{
    const Blake2SCompress::TFunction compress = Blake2SCompress::Chosen();
    // The name comes from comparing the address returned by Chosen, so it reports the function
    // actually selected.
    if (compress == &Blake2SCompress::Avx512) return "avx512";
    if (compress == &Blake2SCompress::Sse41) return "sse41";
    return "portable";
}

} // namespace HashLib
