#include "permutation/HlpRadioGatunBase.h"

#include "core/HlpBits.h"

#include <bit>
#include <cstring>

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

// One round: belt rotation, mill to belt, gamma, pi, theta, iota, belt to mill.
template <typename TWord>
inline __attribute__((always_inline)) void Round(TWord (&a)[19], TWord (*AB)[3], uint32_t& AStart)
{
    constexpr int w = 8 * static_cast<int>(sizeof(TWord));
    // Row 12 comes round to row 0 and feeds the mill at the end.
    AStart = kMod13[AStart + 12];
    const uint32_t start = AStart;
    const TWord* q = AB[start];
    const TWord q0 = q[0], q1 = q[1], q2 = q[2];
#pragma GCC unroll 12
    for (int i = 0; i < 12; ++i) AB[kMod13[start + static_cast<uint32_t>(i) + 1]][i % 3] ^= a[i + 1];

    TWord g[19];
#pragma GCC unroll 19
    for (int i = 0; i < 19; ++i) g[i] = a[i] ^ (a[(i + 1) % 19] | ~a[(i + 2) % 19]);
    TWord p[19];
#pragma GCC unroll 19
    for (int i = 0; i < 19; ++i) p[i] = RotateRight(g[(7 * i) % 19], (i * (i + 1) / 2) % w);
#pragma GCC unroll 19
    for (int i = 0; i < 19; ++i) a[i] = p[i] ^ p[(i + 1) % 19] ^ p[(i + 4) % 19];
    a[0] ^= 1;
    a[13] ^= q0;
    a[14] ^= q1;
    a[15] ^= q2;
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
    TWord a[19];
    std::memcpy(a, Mill, sizeof(a));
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
        Round(a, Belt, start);
    }
    BeltStart = start;
    std::memcpy(Mill, a, sizeof(a));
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
