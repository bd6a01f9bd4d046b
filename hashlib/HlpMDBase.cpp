/*
 * Shared MD-family steps: the four standard start words, closing padding with the bit count least
 * significant byte first, and a digest of every state word written little-endian.
 */
#include "HlpMDBase.h"

#include "HlpBits.h"

TMDBase::TMDBase(int32_t AStateLength, int32_t AHashSize)
    : TBlockHash(AHashSize, 64, -1), State(static_cast<size_t>(AStateLength), 0)
{
}

void TMDBase::Initialize()
{
    State[0] = 0x67452301;
    State[1] = 0xEFCDAB89;
    State[2] = 0x98BADCFE;
    State[3] = 0x10325476;
    TBlockHash::Initialize();
}

void TMDBase::Finish()
{
    // Read the count before the padding adds to it.
    const uint64_t bits = ProcessedBytesCount * 8;
    const int32_t pos = Buffer.Pos;
    // Pos 10 gives 46 + 8 bytes, one block; Pos 60 gives 60 + 8, spilling into a second block.
    const size_t padLength = static_cast<size_t>(pos < 56 ? 56 - pos : 120 - pos);
    uint8_t pad[72] = {};
    pad[0] = 0x80;
    Bits::StoreLE64(pad + padLength, bits);
    TransformPtr(pad, padLength + 8);
}

TBytes TMDBase::GetResult()
{
    TBytes result(State.size() * 4);
    for (size_t i = 0; i < State.size(); ++i) Bits::StoreLE32(result.data() + 4 * i, State[i]);
    return result;
}
