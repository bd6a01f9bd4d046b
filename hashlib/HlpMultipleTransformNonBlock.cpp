/*
 * Gathers input in a memory stream and hashes it all at once. TransformFinal reads the stream back
 * into one array, hands it to ComputeAggregatedBytes and clears the stream. ComputeBytes clears
 * first, so anything gathered earlier is discarded, and then hashes the caller's array.
 */
#include "HlpMultipleTransformNonBlock.h"

TMultipleTransformNonBlock::TMultipleTransformNonBlock(int32_t AHashSize, int32_t ABlockSize)
    : THash(AHashSize, ABlockSize)
{
}

void TMultipleTransformNonBlock::Initialize() { InputBuffer.Clear(); }

void TMultipleTransformNonBlock::TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength)
{
    if (ALength > 0) InputBuffer.Write(AData.data() + AIndex, ALength);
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
