#include "permutation/HlpPanama.h"

#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"

#include <cstring>

namespace HashLib {

namespace {

// a := theta(pi(gamma(a))), all indices modulo 17.
inline __attribute__((always_inline)) void GammaPiTheta(uint32_t (&a)[17])
{
    uint32_t g[17];
#pragma GCC unroll 17
    for (int i = 0; i < 17; ++i) g[i] = a[i] ^ (a[(i + 1) % 17] | ~a[(i + 2) % 17]);
    uint32_t p[17];
#pragma GCC unroll 17
    for (int i = 0; i < 17; ++i) p[i] = Bits::RotateLeft32(g[(7 * i) % 17], (i * (i + 1) / 2) % 32);
#pragma GCC unroll 17
    for (int i = 0; i < 17; ++i) a[i] = p[i] ^ p[(i + 1) % 17] ^ p[(i + 4) % 17];
}

// One push (ABlock: 32 bytes) or one blank pull. The buffer's lambda feeds
// on the block, or on a[1..8] as they were before the pull.
template <bool APull>
inline __attribute__((always_inline)) void Step(uint32_t (&a)[17], uint32_t (*AStages)[8], uint32_t& ATap,
                                                const uint8_t* ABlock)
{
    const uint32_t old = ATap;
    const uint32_t t = (old - 1) & 31;
    ATap = t;
    uint32_t in[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) in[i] = APull ? a[1 + i] : Bits::LoadLE32(ABlock + 4 * i);

    GammaPiTheta(a);

    // Row t held stage 31 and becomes stage 0; row t + 25 held stage 24 and
    // becomes stage 25. Stages 4 and 16 of before are rows old + 4, old + 16.
    uint32_t* first = AStages[t];
    uint32_t* s25 = AStages[(t + 25) & 31];
    const uint32_t* s4 = AStages[(old + 4) & 31];
    const uint32_t* s16 = AStages[(old + 16) & 31];
    uint32_t last[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) last[i] = first[i];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        s25[i] ^= last[(i + 2) & 7];
        first[i] = last[i] ^ in[i];
    }
    a[0] ^= 1;
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        a[1 + i] ^= APull ? s4[i] : in[i];
        a[9 + i] ^= s16[i];
    }
}

PanamaSteps::TFunction Choose()
{
#if defined(__x86_64__)
    if (TCpuFeatures::HasAVX512()) return &PanamaSteps::Avx512;
#endif
    return &PanamaSteps::Portable;
}

PanamaSteps::TFunction Chosen()
{
    static const PanamaSteps::TFunction steps = Choose();
    return steps;
}

} // namespace

void PanamaSteps::Portable(uint32_t* AState, uint32_t (*AStages)[8], uint32_t& ATap, const uint8_t* AData,
                           size_t ACount)
{
    uint32_t a[17];
    std::memcpy(a, AState, sizeof(a));
    uint32_t tap = ATap;
    if (AData)
        for (size_t n = 0; n < ACount; ++n, AData += 32) Step<false>(a, AStages, tap, AData);
    else
        for (size_t n = 0; n < ACount; ++n) Step<true>(a, AStages, tap, nullptr);
    ATap = tap;
    std::memcpy(AState, a, sizeof(a));
}

const char* TPanama::ActivePath() { return Chosen() == &PanamaSteps::Avx512 ? "avx512" : "portable"; }

TPanama::TPanama() : TBlockHash(32, 32), Steps(Chosen()) {}

void TPanama::Initialize()
{
    State.fill(0);
    std::memset(Stages, 0, sizeof(Stages));
    Tap = 0;
    TBlockHash::Initialize();
}

IHashPtr TPanama::Clone() const { return CloneOf(*this); }

void TPanama::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    Steps(State.data(), Stages, Tap, AData + AIndex, 1);
}

void TPanama::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 32;
    Steps(State.data(), Stages, Tap, AData, ABlockCount);
}

void TPanama::Finish()
{
    // 0x01 and zeros up to the block boundary: a whole block when the
    // message ends on one. Then 32 blank pulls.
    uint8_t pad[32] = {1};
    TransformPtr(pad, 32 - static_cast<size_t>(ProcessedBytesCount % 32));
    Steps(State.data(), Stages, Tap, nullptr, 32);
}

void TPanama::GetResult(uint8_t* AOutput)
{
    for (int i = 0; i < 8; ++i) Bits::StoreLE32(AOutput + 4 * i, State[9 + static_cast<size_t>(i)]);
}

} // namespace HashLib
