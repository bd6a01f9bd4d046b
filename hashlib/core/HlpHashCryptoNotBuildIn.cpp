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
    IHashResultPtr result =
        THashResult::Make(static_cast<size_t>(HashSize), [this](uint8_t* AOutput) { GetResult(AOutput); });
    Initialize();
    return result;
}

// The last block or two are built in the buffer itself: no padding array,
// no copy through TransformPtr.
void TBlockHash::PadWithLength(const uint8_t* ALengthField, int32_t ALengthFieldSize)
{
    const int32_t blockLength = Buffer.Length();
    const int32_t room = blockLength - ALengthFieldSize;
    uint8_t* block = Buffer.Data.data();
    int32_t pos = Buffer.Pos;
    ProcessedBytesCount += static_cast<uint64_t>((pos < room ? room : blockLength + room) - pos + ALengthFieldSize);
    block[pos++] = 0x80;
    if (pos > room) {
        std::memset(block + pos, 0, static_cast<size_t>(blockLength - pos));
        TransformBlock(block, blockLength, 0);
        pos = 0;
    }
    std::memset(block + pos, 0, static_cast<size_t>(room - pos));
    std::memcpy(block + room, ALengthField, static_cast<size_t>(ALengthFieldSize));
    TransformBlock(block, blockLength, 0);
    Buffer.Pos = 0;
}

} // namespace HashLib
