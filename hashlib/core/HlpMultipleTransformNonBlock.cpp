#include "core/HlpMultipleTransformNonBlock.h"

namespace HashLib {

TMultipleTransformNonBlock::TMultipleTransformNonBlock(int32_t AHashSize, int32_t ABlockSize)
    : THash(AHashSize, ABlockSize)
{
}

void TMultipleTransformNonBlock::Initialize() { InputBuffer.Clear(); }

void TMultipleTransformNonBlock::TransformPtr(const uint8_t* AData, size_t ALength)
{
    if (ALength > 0) InputBuffer.Write(AData, static_cast<int64_t>(ALength));
}

TBytes TMultipleTransformNonBlock::Aggregate()
{
    if (InputBuffer.GetSize() == 0) return {};
    TBytes bytes(static_cast<size_t>(InputBuffer.GetSize()));
    InputBuffer.Seek(0);
    InputBuffer.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

IHashResultPtr TMultipleTransformNonBlock::TransformFinal()
{
    TBytes bytes = Aggregate();
    IHashResultPtr result = ComputeAggregatedBytes(bytes);
    Initialize();
    return result;
}

IHashResultPtr TMultipleTransformNonBlock::ComputeBytes(const TBytes& AData)
{
    Initialize();
    return ComputeAggregatedBytes(AData);
}

} // namespace HashLib
