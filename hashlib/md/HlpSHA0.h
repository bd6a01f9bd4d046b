#pragma once
// SHA-0 (FIPS 180, 1993), and the base of SHA-1, which differs only in the
// message expansion.
#include "core/HlpHashCryptoNotBuildIn.h"

#include <typeinfo>

namespace HashLib {

class TSHA0 : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    TSHA0();
    void Initialize() override;
    IHashPtr Clone() const override;

    /// Writes schedule words 16..79 from words 0..15; reads nothing else.
    /// A subclass that replaces it gets its own expansion in every block.
    virtual void Expand(uint32_t (&AW)[80]) const;

protected:
    /// Compresses ABlockCount consecutive 64-byte blocks into AState.
    using TCompressFunction = void (*)(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);

    /// ACompress has the expansion of the class AClass built into its
    /// unrolled rounds (SHA-1 may pick a processor-specific one). Objects of
    /// exactly that class use it; objects of a subclass, which may replace
    /// Expand, take the road through Expand instead.
    TSHA0(TCompressFunction ACompress, const std::type_info& AClass);

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

    // Portable block functions; they differ only in the expansion's rotation.
    static void CompressSHA0(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);
    static void CompressSHA1(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);

    THashLibUInt32Array State;

private:
    void CompressBlocks(const uint8_t* AData, size_t ABlockCount);
    /// Each block's schedule filled by the object's Expand.
    void CompressThroughExpand(const uint8_t* AData, size_t ABlockCount);

    TCompressFunction Compress;
    const std::type_info* CompressClass;
};

} // namespace HashLib
