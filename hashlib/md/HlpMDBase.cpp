/*
 * Shared block handling for the MD family: fixed initial words, a little-endian bit length in the
 * padding, and the state written out little-endian as the digest.
 */
#include "md/HlpMDBase.h"

#include "core/HlpBits.h"

namespace HashLib {

TMDBase::TMDBase(int32_t AStateLength, int32_t AHashSize, TCompressFunction ACompress)
    : TBlockHash(AHashSize, 64, -1), State(static_cast<size_t>(AStateLength), 0), CompressBlocks(ACompress)
{
}

void TMDBase::Initialize()
{
    // Subclasses with a fifth word set it themselves; these four are common to all.
    State[0] = 0x67452301;
    State[1] = 0xEFCDAB89;
    State[2] = 0x98BADCFE;
    State[3] = 0x10325476;
    TBlockHash::Initialize();
}

void TMDBase::Finish()
{
    uint8_t length[8];
    // The bit count wraps modulo 2^64 because the multiplication is unsigned.
    Bits::StoreLE64(length, ProcessedBytesCount * 8);
    PadWithLength(length, 8);
}

void TMDBase::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    CompressBlocks(State.data(), AData + AIndex, 1);
}

void TMDBase::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 64;
    CompressBlocks(State.data(), AData, ABlockCount);
}

void TMDBase::GetResult(uint8_t* AOutput)
{
    // The digest length follows State.size(), so four words give 16 bytes.
    for (size_t i = 0; i < State.size(); ++i) Bits::StoreLE32(AOutput + 4 * i, State[i]);
}

} // namespace HashLib
