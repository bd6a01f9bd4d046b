#pragma once
// The buffering of the streamed hashes that consume fixed blocks straight
// from the caller's memory: the head of a call completes a held block, whole
// blocks go to the compression loop, and the rest is held for the next call.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace HashLib {

/// ABlocks(const uint8_t* AData, size_t ALength) compresses the whole
/// N-byte blocks at AData and returns the bytes it consumed.
/// ACount is the number of bytes held in ABuffer, below N between calls.
template <size_t N, typename TCount, typename TBlocks>
inline void FeedBlocks(uint8_t (&ABuffer)[N], TCount& ACount, const uint8_t* AData, size_t ALength,
                       TBlocks&& ABlocks)
{
    if (ALength == 0) return;
    const size_t held = static_cast<size_t>(ACount);
    if (ALength < N - held) {
        std::memcpy(ABuffer + held, AData, ALength);
        ACount = static_cast<TCount>(held + ALength);
        return;
    }
    if (held > 0) {
        const size_t fill = N - held;
        std::memcpy(ABuffer + held, AData, fill);
        ABlocks(static_cast<const uint8_t*>(ABuffer), N);
        AData += fill;
        ALength -= fill;
    }
    const size_t used = ABlocks(AData, ALength);
    std::memcpy(ABuffer, AData + used, ALength - used);
    ACount = static_cast<TCount>(ALength - used);
}

} // namespace HashLib
