#include "core/HlpHashCryptoNotBuildIn.h"

#include <cstring>

namespace HashLib {

TBlockHash::TBlockHash(int32_t AHashSize, int32_t ABlockSize, int32_t ABufferSize)
    : THash(AHashSize, ABlockSize), Buffer(ABufferSize == -1 ? ABlockSize : ABufferSize)
{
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

namespace {

// GCC's generic vectors (SSE2 on x86-64, plain code elsewhere): the last
// block is written in 16-byte pieces, each one store, so that the block
// function's loads right after take their bytes from the store buffer. Built
// of single bytes and words, the block would have to reach the cache before
// the first load could complete: several nanoseconds on every message.
using TBytes16 = uint8_t __attribute__((vector_size(16)));
using TWords16 = uint64_t __attribute__((vector_size(16)));

inline TBytes16 Load16(const uint8_t* AFrom)
{
    TBytes16 v;
    std::memcpy(&v, AFrom, 16);
    return v;
}

inline void Store16(uint8_t* ATo, TBytes16 AValue) { std::memcpy(ATo, &AValue, 16); }

// ABlock's 16-byte pieces AFirst .. ALast: the bytes before AKeep kept,
// 0x80 at AMark (when it lies there), zeros elsewhere, and ATail, when
// given, or-ed into the last piece (the length field).
inline void PadPieces(uint8_t* ABlock, int32_t AFirst, int32_t ALast, int32_t AKeep, int32_t AMark,
                      const TBytes16* ATail)
{
    const TBytes16 index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const TBytes16 keep = TBytes16{} + static_cast<uint8_t>(AKeep);
    const TBytes16 mark = TBytes16{} + static_cast<uint8_t>(AMark);
    for (int32_t piece = AFirst; piece <= ALast; ++piece) {
        const TBytes16 at = index + static_cast<uint8_t>(16 * piece);
        // Only a piece with kept bytes in it is read.
        TBytes16 v = 16 * piece < AKeep ? Load16(ABlock + 16 * piece) & reinterpret_cast<TBytes16>(at < keep)
                                        : TBytes16{};
        v |= reinterpret_cast<TBytes16>(at == mark) & 0x80;
        if (ATail && piece == ALast) v |= *ATail;
        Store16(ABlock + 16 * piece, v);
    }
}

} // namespace

// The last block or two are built in the buffer itself: no padding array,
// no copy through TransformPtr.
void TBlockHash::PadWithLength(const uint8_t* ALengthField, int32_t ALengthFieldSize)
{
    const int32_t blockLength = Buffer.Length();
    const int32_t room = blockLength - ALengthFieldSize;
    uint8_t* block = Buffer.Data.data();
    const int32_t pos = Buffer.Pos;
    ProcessedBytesCount += static_cast<uint64_t>((pos < room ? room : blockLength + room) - pos + ALengthFieldSize);
    if (blockLength % 16 == 0 && blockLength <= 128 && (ALengthFieldSize == 8 || ALengthFieldSize == 16)) {
        // The length field as the last piece's upper half or whole, read in
        // words (as the caller wrote it).
        uint64_t words[2] = {0, 0};
        std::memcpy(&words[1], ALengthField + ALengthFieldSize - 8, 8);
        if (ALengthFieldSize == 16) std::memcpy(&words[0], ALengthField, 8);
        const TBytes16 tail = reinterpret_cast<TBytes16>(TWords16{words[0], words[1]});
        const int32_t last = blockLength / 16 - 1;
        if (pos >= room) {
            PadPieces(block, pos / 16, last, pos, pos, nullptr);
            TransformBlock(block, blockLength, 0);
            // 255: no byte of a block of at most 128 is marked.
            PadPieces(block, 0, last, 0, 255, &tail);
        } else {
            PadPieces(block, pos / 16, last, pos, pos, &tail);
        }
        TransformBlock(block, blockLength, 0);
        Buffer.Pos = 0;
        return;
    }
    int32_t at = pos;
    block[at++] = 0x80;
    if (at > room) {
        std::memset(block + at, 0, static_cast<size_t>(blockLength - at));
        TransformBlock(block, blockLength, 0);
        at = 0;
    }
    std::memset(block + at, 0, static_cast<size_t>(room - at));
    std::memcpy(block + room, ALengthField, static_cast<size_t>(ALengthFieldSize));
    TransformBlock(block, blockLength, 0);
    Buffer.Pos = 0;
}

} // namespace HashLib
