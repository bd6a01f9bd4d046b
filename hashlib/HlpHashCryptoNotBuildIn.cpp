/*
 * Streaming core of the block hashes. TransformPtr sends whole blocks of input straight to
 * TransformBlock, keeps any tail in Buffer between calls, and counts the bytes in
 * ProcessedBytesCount. TransformFinal has the subclass Finish and GetResult, then resets for the
 * next message. PadWithLength closes a message with 0x80, zeros and a length field, fed through
 * the same path.
 */
#include "HlpHashCryptoNotBuildIn.h"

#include <cstring>

// An ABufferSize of -1 makes the buffer exactly one block long.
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
    int32_t index = 0;
    // Lengths above 2^31 arrive only from our own callers in pieces.
    int32_t length = static_cast<int32_t>(ALength);
    // Buffered bytes came first, so they are completed and compressed before any whole block of
    // new input. E.g. block 64, Pos 10, 200 bytes in: 54 fill the buffer, 128 go through as two
    // blocks, and 18 are kept.
    if (Buffer.Pos != 0) {
        if (Buffer.Feed(AData, length, index, length, ProcessedBytesCount)) {
            Buffer.Pos = 0;
            TransformBlock(Buffer.Data.data(), Buffer.Length(), 0);
        }
    }
    if (static_cast<size_t>(length) >= blockLength) {
        const size_t blocks = static_cast<size_t>(length) / blockLength;
        const size_t bytes = blocks * blockLength;
        TransformBlocks(AData + index, blocks);
        index += static_cast<int32_t>(bytes);
        length -= static_cast<int32_t>(bytes);
    }
    if (length > 0) Buffer.Feed(AData, static_cast<int32_t>(ALength), index, length, ProcessedBytesCount);
}

void TBlockHash::TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength)
{
    if (ALength <= 0 || AData.empty()) return;
    TransformPtr(AData.data() + AIndex, static_cast<size_t>(ALength));
}

IHashResultPtr TBlockHash::TransformFinal()
{
    Finish();
    TBytes bytes = GetResult();
    Initialize();
    return std::make_shared<THashResult>(std::move(bytes));
}

void TBlockHash::PadWithLength(const uint8_t* ALengthField, int32_t ALengthFieldSize)
{
    const int32_t room = Buffer.Length() - ALengthFieldSize;
    // The padding makes the length field end on a block edge. E.g. block 64 and field 8 give room
    // 56: Pos 10 pads 46 bytes, and Pos 60 pads 60 and spills into a second block. The bytes fed
    // here are counted too, so the caller fills ALengthField first.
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
