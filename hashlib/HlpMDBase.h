#pragma once
// TMDBase: the MD4/MD5/RIPEMD family. 64-byte blocks, MD-style padding with
// a little-endian bit count, and a digest that is the whole state written
// least significant byte first. Subclasses supply the compression.
#include "HlpHashCryptoNotBuildIn.h"

class TMDBase : public TBlockHash, public ICryptoNotBuildIn {
public:
    /// Loads words 0..3; subclasses with more words load theirs first.
    void Initialize() override;

protected:
    /// Allocates AStateLength zero words; AStateLength * 4 == AHashSize.
    TMDBase(int32_t AStateLength, int32_t AHashSize);

    void Finish() override;
    TBytes GetResult() override;

    THashLibUInt32Array State;
};
