/*
 * Runs the SHA-3 and Keccak sponge over a 25-lane state. An absorb routine is picked once per
 * process: the BMI one when AVX2 is reported, the portable one otherwise. Both whole-block entry
 * points feed rate-sized blocks to that routine. Finish pads the buffered tail and absorbs it, and
 * GetResult then reads the digest from the state's lanes; Initialize zeroes the state before the
 * base class resets.
 */
#include "sponge/HlpSHA3.h"

#include "core/HlpCpuFeatures.h"
#include "sponge/HlpSHA3Absorb.h"

#include <algorithm>
#include <cstring>

namespace HashLib {

namespace {

using TAbsorbFunction = void (*)(uint64_t* AState, const uint8_t* AData, size_t ABlockCount, size_t ALaneCount);

TAbsorbFunction Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    if (TCpuFeatures::HasAVX2()) return &KeccakAbsorb::Bmi;
#endif
    return &KeccakAbsorb::Portable;
}

// Chosen once per process, on first use.
TAbsorbFunction Chosen()
{
    static const TAbsorbFunction absorb = Choose();
    return absorb;
}

} // namespace

void KeccakAbsorb::Portable(uint64_t* AState, const uint8_t* AData, size_t ABlockCount, size_t ALaneCount)
{
    KeccakAbsorbBlocks(AState, AData, ABlockCount, ALaneCount);
}

const char* TSHA3::ActivePath() { return Chosen() == &KeccakAbsorb::Bmi ? "avx2" : "portable"; }

// Rate = 200 - 2 x digest, so a 32-byte digest gives a 136-byte block of 17 lanes.
TSHA3::TSHA3(int32_t AHashSize) : TBlockHash(AHashSize, 200 - 2 * AHashSize), State(25, 0) {}

void TSHA3::Initialize()
{
    std::fill(State.begin(), State.end(), 0);
    TBlockHash::Initialize();
}

uint8_t TSHA3::PaddingDomainByte() const { return 0x06; }
uint8_t TKeccak::PaddingDomainByte() const { return 0x01; }

void TSHA3::TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex)
{
    Chosen()(State.data(), AData + AIndex, 1, static_cast<size_t>(ADataLength) / 8);
}

void TSHA3::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * static_cast<uint64_t>(BlockSize);
    Chosen()(State.data(), AData, ABlockCount, static_cast<size_t>(BlockSize) / 8);
}

void TSHA3::Finish()
{
    // The buffer never holds a whole block here: a full one is absorbed at once.
    uint8_t* block = Buffer.Data.data();
    const int32_t pos = Buffer.Pos;
    std::memset(block + pos, 0, static_cast<size_t>(BlockSize - pos));
    Buffer.Pos = 0;
    // If pos is BlockSize - 1, both marks share one byte: 0x06 ^ 0x80 = 0x86.
    block[pos] = PaddingDomainByte();
    block[BlockSize - 1] ^= 0x80;
    TransformBlock(block, BlockSize, 0);
}

void TSHA3::GetResult(uint8_t* AOutput)
{
    // Nine lanes, 72 bytes, cover the largest digest of 64 bytes.
    uint8_t lanes[8 * 9];
    for (int i = 0; i < 9; ++i) Bits::StoreLE64(lanes + 8 * i, State[static_cast<size_t>(i)]);
    std::memcpy(AOutput, lanes, static_cast<size_t>(HashSize));
}

} // namespace HashLib
