#pragma once
// Panama in hash mode (Daemen and Clapp, 1998): 32-byte blocks pushed into
// a 17-word state and a buffer of 32 stages of 8 words, 32 blank pulls
// after the padding, state words 9 to 16 as the digest.
#include "core/HlpHashCryptoNotBuildIn.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace HashLib {

namespace PanamaSteps {
/// ACount pushes of the 32-byte blocks at AData into the state a[0..16],
/// the 32 stages and the ring's tap; ACount blank pulls when AData is null.
using TFunction = void (*)(uint32_t* AState, uint32_t (*AStages)[8], uint32_t& ATap, const uint8_t* AData,
                           size_t ACount);

void Portable(uint32_t* AState, uint32_t (*AStages)[8], uint32_t& ATap, const uint8_t* AData, size_t ACount);
/// Needs AVX-512 F/VL (TCpuFeatures::HasAVX512()).
void Avx512(uint32_t* AState, uint32_t (*AStages)[8], uint32_t& ATap, const uint8_t* AData, size_t ACount);
} // namespace PanamaSteps

class TPanama : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    TPanama();
    /// The step function this process uses: "portable" or "avx512".
    static const char* ActivePath();
    void Initialize() override;
    IHashPtr Clone() const override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

private:
    std::array<uint32_t, 17> State{}; // a[0] .. a[16]
    // The buffer is a ring: stage j is row (Tap + j) mod 32, so a step moves
    // Tap instead of the stages.
    alignas(64) uint32_t Stages[32][8] = {};
    uint32_t Tap = 0;
    PanamaSteps::TFunction Steps;
};

} // namespace HashLib
