#include "core/HlpHashCryptoNotBuildIn.h"

#include <cstring>

namespace HashLib {

TBlockHash::TBlockHash(int32_t AHashSize, int32_t ABlockSize, int32_t ABufferSize)
    : THash(AHashSize, ABlockSize), Buffer(ABufferSize == -1 ? ABlockSize : ABufferSize)
{
}

void TBlockHash::Initialize()
{
    Buffer.Initialize();
    ProcessedBytesCount = 0;
}

void TBlockHash::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    const int32_t len = Buffer.Length();
    for (size_t i = 0; i < ABlockCount; ++i) {
        ProcessedBytesCount += static_cast<uint64_t>(len);
        TransformBlock(AData, len, static_cast<int32_t>(i) * len);
    }
}

void TBlockHash::TransformPtr(const uint8_t* AData, size_t ALength)
{
    if (ALength == 0) return;
    const size_t blockLength = static_cast<size_t>(Buffer.Length());
    // THash hands over at most kMaxPiece bytes, so the counts fit in 32 bits.
    int32_t index = 0;
    int32_t length = static_cast<int32_t>(ALength);
    if (Buffer.Pos != 0) {
        if (Buffer.Feed(AData, length, index, length, ProcessedBytesCount)) {
            Buffer.Pos = 0;
            TransformBlock(Buffer.Data.data(), Buffer.Length(), 0);
        }
    }
    if (static_cast<size_t>(length) >= blockLength) {
        const size_t blocks = static_cast<size_t>(length) / blockLength;
        TransformBlocks(AData + index, blocks);
        index += static_cast<int32_t>(blocks * blockLength);
        length -= static_cast<int32_t>(blocks * blockLength);
    }
    if (length > 0) Buffer.Feed(AData, static_cast<int32_t>(ALength), index, length, ProcessedBytesCount);
}

IHashResultPtr TBlockHash::TransformFinal()
{
    Finish();
    uint8_t stack[64];
    TBytes heap; // only for digests longer than any of ours
    uint8_t* digest = stack;
    if (static_cast<size_t>(HashSize) > sizeof(stack)) {
        heap.resize(static_cast<size_t>(HashSize));
        digest = heap.data();
    }
    GetResult(digest);
    Initialize();
    return std::make_shared<THashResult>(digest, static_cast<size_t>(HashSize));
}

void TBlockHash::PadWithLength(const uint8_t* ALengthField, int32_t ALengthFieldSize)
{
    const int32_t room = Buffer.Length() - ALengthFieldSize;
    const int32_t padLength = Buffer.Pos < room ? room - Buffer.Pos : Buffer.Length() + room - Buffer.Pos;
    const size_t total = static_cast<size_t>(padLength + ALengthFieldSize);
    uint8_t stack[2 * 128];
    TBytes heap; // only for blocks longer than any of ours
    uint8_t* pad = stack;
    if (total > sizeof(stack)) {
        heap.resize(total);
        pad = heap.data();
    }
    std::memset(pad, 0, static_cast<size_t>(padLength));
    pad[0] = 0x80;
    std::memcpy(pad + padLength, ALengthField, static_cast<size_t>(ALengthFieldSize));
    TransformPtr(pad, total);
}

} // namespace HashLib
