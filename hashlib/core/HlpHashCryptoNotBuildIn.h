#pragma once
// TBlockHash: base of the algorithms that compress fixed-size blocks. It
// buffers partial blocks, counts the bytes absorbed and hands every whole
// block to the algorithm, straight from the caller's array where it can.
#include "core/HlpHash.h"
#include "core/HlpHashBuffer.h"

namespace HashLib {

class TBlockHash : public THash, public IBlockHash {
public:
    /// Inline: the algorithms' own Initialize calls it by name, twice per
    /// message.
    void Initialize() override
    {
        Buffer.Initialize();
        ProcessedBytesCount = 0;
    }
    IHashResultPtr TransformFinal() override;

protected:
    /// ABufferSize -1 means one block.
    TBlockHash(int32_t AHashSize, int32_t ABlockSize, int32_t ABufferSize = -1);

    /// Ends the message: feeds the padding and length through TransformPtr
    /// like message bytes, or has PadWithLength build the last blocks.
    /// Reads ProcessedBytesCount before feeding anything.
    virtual void Finish() = 0;
    /// Compresses the block of ADataLength (= block length) bytes at AData + AIndex.
    virtual void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) = 0;
    /// Compresses ABlockCount consecutive whole blocks and counts them in
    /// ProcessedBytesCount (the default adds one block before each
    /// TransformBlock). Algorithms with a multi-block compression function
    /// replace it to keep their state in registers; they add the count too.
    virtual void TransformBlocks(const uint8_t* AData, size_t ABlockCount);
    /// Writes the HashSize digest bytes taken from the state to AOutput.
    virtual void GetResult(uint8_t* AOutput) = 0;

    /// Buffers partial blocks; whole blocks go to TransformBlocks straight
    /// from AData.
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    /// The Merkle-Damgard end of a message: 0x80, zeros, then the
    /// ALengthFieldSize bytes of ALengthField, so that the message ends on a
    /// block boundary (one more block when the length field does not fit).
    /// The blocks are built in Buffer and compressed with TransformBlock;
    /// ProcessedBytesCount grows by the bytes added, as if they were fed.
    /// The caller encodes the length from ProcessedBytesCount first.
    void PadWithLength(const uint8_t* ALengthField, int32_t ALengthFieldSize);

    THashBuffer Buffer;
    uint64_t ProcessedBytesCount = 0;
};

} // namespace HashLib
