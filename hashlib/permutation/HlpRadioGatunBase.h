#pragma once
// What RadioGatun[32] and RadioGatun[64] share (Bertoni, Daemen, Peeters,
// Van Assche, 2006): a 19-word mill and a belt of 13 rows of 3 words, three
// words of message per round, 16 blank rounds after the padding, and two
// mill words of output per round. Only the word width differs.
#include "core/HlpHashCryptoNotBuildIn.h"

#include <cstdint>

namespace HashLib {

template <typename TWord>
class TRadioGatunBase : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    static constexpr int kWordBytes = static_cast<int>(sizeof(TWord));

    void Initialize() override;

protected:
    TRadioGatunBase();

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

    TWord Mill[19] = {};
    // The belt is a ring: row n is Belt[(BeltStart + n) mod 13], so the
    // rotation of every round moves BeltStart instead of the rows.
    TWord Belt[13][3] = {};
    uint32_t BeltStart = 0;

private:
    /// Injects ABlockCount blocks (none: blank rounds, ARounds of them).
    void Run(const uint8_t* AData, size_t ARounds);
};

extern template class TRadioGatunBase<uint32_t>;
extern template class TRadioGatunBase<uint64_t>;

} // namespace HashLib
