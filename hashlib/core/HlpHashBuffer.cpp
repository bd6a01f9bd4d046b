/*
 * Copies caller bytes into the fixed-size block buffer, advancing the caller's index, remaining
 * length and byte count together.
 */
#include "core/HlpHashBuffer.h"

#include <algorithm>
#include <cstring>

namespace HashLib {

THashBuffer::THashBuffer(int32_t ABufferSize) : Data(static_cast<size_t>(ABufferSize)) {}

bool THashBuffer::Feed(const uint8_t* AData, int32_t ADataLength, int32_t& AStartIndex, int32_t& ALength,
                       uint64_t& AProcessedBytes)
{
    if (ADataLength == 0 || ALength == 0) return false;
    // Only what fits is copied: with 60 of 64 bytes held and 10 offered, 4 are copied and 6 stay
    // with the caller.
    const int32_t n = std::min(Length() - Pos, ALength);
    std::memcpy(Data.data() + Pos, AData + AStartIndex, static_cast<size_t>(n));
    Pos += n;
    AStartIndex += n;
    ALength -= n;
    AProcessedBytes += static_cast<uint64_t>(n);
    return Pos == Length();
}

} // namespace HashLib
