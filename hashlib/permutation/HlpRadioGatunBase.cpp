#include "permutation/HlpRadioGatunBase.h"

#include "core/HlpBits.h"

#include <bit>
#include <cstring>
#include <utility>

namespace HashLib {

namespace {

template <typename TWord>
inline TWord LoadWord(const uint8_t* AData)
{
    if constexpr (sizeof(TWord) == 4)
        return Bits::LoadLE32(AData);
    else
        return Bits::LoadLE64(AData);
}

template <typename TWord>
inline void StoreWord(uint8_t* AOutput, TWord AValue)
{
    if constexpr (sizeof(TWord) == 4)
        Bits::StoreLE32(AOutput, AValue);
    else
        Bits::StoreLE64(AOutput, AValue);
}

template <typename TWord>
constexpr TWord RotateRight(TWord AValue, int AShift)
{
    return std::rotr(AValue, AShift);
}

// Logical row n of the belt, counted from the ring's start.
constexpr uint8_t kMod13[26] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// One round from the mill a into b: belt rotation, mill to belt, gamma,
// pi, theta, iota, belt to mill.
template <typename TWord>
inline __attribute__((always_inline)) void Round(const TWord* a, TWord* b, TWord (*AB)[3], uint32_t& AStart)
{
    constexpr int w = 8 * static_cast<int>(sizeof(TWord));
    // Row 12 comes round to row 0 and feeds the mill at the end.
    AStart = kMod13[AStart + 12];
    const uint32_t start = AStart;
    TWord extra[19] = {1};
    extra[13] = AB[start][0];
    extra[14] = AB[start][1];
    extra[15] = AB[start][2];
#pragma GCC unroll 12
    for (int i = 0; i < 12; ++i) AB[kMod13[start + static_cast<uint32_t>(i) + 1]][i % 3] ^= a[i + 1];

    // Gamma and pi give p[j] = g[7 j] rotated right by j (j + 1) / 2;
    // theta's b[i] = p[i] ^ p[i + 1] ^ p[i + 4] is written as soon as its p
    // are there, which keeps few words live at a time (indices modulo 19).
    TWord p[19];
#pragma GCC unroll 19
    for (int j = 0; j < 19; ++j) {
        const int k = 7 * j % 19;
        p[j] = RotateRight(static_cast<TWord>(a[k] ^ (a[(k + 1) % 19] | ~a[(k + 2) % 19])), (j * (j + 1) / 2) % w);
        if (j >= 4) b[j - 4] = p[j - 4] ^ p[j - 3] ^ p[j] ^ extra[j - 4];
    }
#pragma GCC unroll 4
    for (int i = 15; i < 19; ++i) b[i] = p[i] ^ p[(i + 1) % 19] ^ p[(i + 4) % 19] ^ extra[i];
}

} // namespace

template <typename TWord>
TRadioGatunBase<TWord>::TRadioGatunBase() : TBlockHash(32, 3 * kWordBytes)
{
}

template <typename TWord>
void TRadioGatunBase<TWord>::Initialize()
{
    std::memset(Mill, 0, sizeof(Mill));
    std::memset(Belt, 0, sizeof(Belt));
    BeltStart = 0;
    TBlockHash::Initialize();
}

template <typename TWord>
void TRadioGatunBase<TWord>::Run(const uint8_t* AData, size_t ARounds)
{
    // The mill goes back and forth between Mill and a copy.
    TWord other[19];
    TWord* a = Mill;
    TWord* b = other;
    uint32_t start = BeltStart;
    for (size_t n = 0; n < ARounds; ++n) {
        if (AData) {
            TWord* row0 = Belt[start];
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i) {
                const TWord word = LoadWord<TWord>(AData + kWordBytes * i);
                a[16 + i] ^= word;
                row0[i] ^= word;
            }
            AData += 3 * kWordBytes;
        }
        Round(a, b, Belt, start);
        std::swap(a, b);
    }
    BeltStart = start;
    if (a != Mill) std::memcpy(Mill, a, sizeof(other));
}

template <typename TWord>
void TRadioGatunBase<TWord>::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex)
{
    Run(AData + AIndex, 1);
}

template <typename TWord>
void TRadioGatunBase<TWord>::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * static_cast<uint64_t>(3 * kWordBytes);
    Run(AData, ABlockCount);
}

template <typename TWord>
void TRadioGatunBase<TWord>::Finish()
{
    // 0x01 and zeros up to the block boundary (a whole block when the
    // message ends on one), then 16 blank rounds.
    uint8_t pad[3 * kWordBytes] = {1};
    const uint64_t blockSize = 3 * kWordBytes;
    TransformPtr(pad, static_cast<size_t>(blockSize - ProcessedBytesCount % blockSize));
    Run(nullptr, 16);
}

template <typename TWord>
void TRadioGatunBase<TWord>::GetResult(uint8_t* AOutput)
{
    // Changes the state; TransformFinal initialises the object afterwards.
    for (int n = 0; n < 32; n += 2 * kWordBytes) {
        Run(nullptr, 1);
        StoreWord<TWord>(AOutput + n, Mill[1]);
        StoreWord<TWord>(AOutput + n + kWordBytes, Mill[2]);
    }
}

template class TRadioGatunBase<uint32_t>;
template class TRadioGatunBase<uint64_t>;

} // namespace HashLib
