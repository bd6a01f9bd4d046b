#include "permutation/HlpPanama.h"

#include "core/HlpBits.h"
#include "core/HlpCpuFeatures.h"

#include <cstring>
#include <utility>

namespace HashLib {

namespace {

// Four 32-bit lanes in GCC's generic vectors (SSE2 on any x86-64): a stage
// of the buffer is two of them.
using TLanes = uint32_t __attribute__((vector_size(16)));

inline TLanes LoadLanes(const void* AFrom)
{
    TLanes v;
    std::memcpy(&v, AFrom, sizeof(v));
    return v;
}

inline void StoreLanes(void* ATo, TLanes AValue) { std::memcpy(ATo, &AValue, sizeof(AValue)); }

// One push (ABlock: 32 bytes) or one blank pull from the state a into b.
// The buffer's lambda feeds on the block, or on a[1..8] for a pull.
template <bool APull>
inline __attribute__((always_inline)) void Step(const uint32_t* a, uint32_t* b, uint32_t (*AStages)[8],
                                                uint32_t& ATap, const uint8_t* ABlock)
{
    const uint32_t old = ATap;
    const uint32_t t = (old - 1) & 31;
    ATap = t;
    // Row t held stage 31 and becomes stage 0; row t + 25 held stage 24 and
    // becomes stage 25. Stages 4 and 16 of before are rows old + 4, old + 16.
    uint32_t* first = AStages[t];
    uint32_t* s25 = AStages[(t + 25) & 31];
    const uint32_t* s4 = AStages[(old + 4) & 31];
    const uint32_t* s16 = AStages[(old + 16) & 31];

    const void* in = APull ? static_cast<const void*>(a + 1) : ABlock;
    const TLanes last0 = LoadLanes(first), last1 = LoadLanes(first + 4);
    StoreLanes(s25, LoadLanes(s25) ^ __builtin_shufflevector(last0, last1, 2, 3, 4, 5));
    StoreLanes(s25 + 4, LoadLanes(s25 + 4) ^ __builtin_shufflevector(last1, last0, 2, 3, 4, 5));
    StoreLanes(first, last0 ^ LoadLanes(in));
    StoreLanes(first + 4, last1 ^ LoadLanes(static_cast<const uint8_t*>(in) + 16));

    // Sigma's words: 1, the block or stage 4, stage 16.
    uint32_t sigma[17];
    sigma[0] = 1;
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        sigma[1 + i] = APull ? s4[i] : Bits::LoadLE32(ABlock + 4 * i);
        sigma[9 + i] = s16[i];
    }

    // Gamma and pi give p[j] = g[7 j] rotated left by j (j + 1) / 2; theta's
    // b[i] = p[i] ^ p[i + 1] ^ p[i + 4] is written as soon as its p are
    // there, which keeps few words live at a time (indices modulo 17).
    uint32_t p[17];
#pragma GCC unroll 17
    for (int j = 0; j < 17; ++j) {
        const int k = 7 * j % 17;
        p[j] = Bits::RotateLeft32(a[k] ^ (a[(k + 1) % 17] | ~a[(k + 2) % 17]), (j * (j + 1) / 2) % 32);
        if (j >= 4) b[j - 4] = p[j - 4] ^ p[j - 3] ^ p[j] ^ sigma[j - 4];
    }
#pragma GCC unroll 4
    for (int i = 13; i < 17; ++i) b[i] = p[i] ^ p[(i + 1) % 17] ^ p[(i + 4) % 17] ^ sigma[i];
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
    // The state goes back and forth between AState and a copy.
    uint32_t other[17];
    uint32_t* a = AState;
    uint32_t* b = other;
    uint32_t tap = ATap;
    if (AData)
        for (size_t n = 0; n < ACount; ++n, AData += 32) {
            Step<false>(a, b, AStages, tap, AData);
            std::swap(a, b);
        }
    else
        for (size_t n = 0; n < ACount; ++n) {
            Step<true>(a, b, AStages, tap, nullptr);
            std::swap(a, b);
        }
    ATap = tap;
    if (a != AState) std::memcpy(AState, a, sizeof(other));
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
