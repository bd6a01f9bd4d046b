#pragma once
// TMDBase: the MD4/MD5/RIPEMD family. 64-byte blocks, MD-style padding with
// a little-endian bit count, and a digest that is the whole state written
// least significant byte first. Subclasses supply the compression.
#include "core/HlpHashCryptoNotBuildIn.h"

namespace HashLib {

class TMDBase : public TBlockHash, public ICryptoNotBuildIn {
public:
    /// Loads words 0..3; subclasses with more words load theirs first.
    void Initialize() override;

protected:
    /// Compresses ABlockCount consecutive 64-byte blocks into AState.
    using TCompressFunction = void (*)(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);

    /// Allocates AStateLength zero words; AStateLength * 4 == AHashSize.
    /// ACompress is the subclass's block function.
    TMDBase(int32_t AStateLength, int32_t AHashSize, TCompressFunction ACompress);

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

    THashLibUInt32Array State;

private:
    TCompressFunction CompressBlocks;
};

} // namespace HashLib
