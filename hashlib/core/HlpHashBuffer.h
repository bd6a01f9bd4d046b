#pragma once
// The partial block of a block algorithm.
#include "core/HlpHashLibTypes.h"

#include <cstdint>
#include <cstring>

namespace HashLib {

struct THashBuffer {
    TBytes Data; // one block; its length is fixed at creation
    int32_t Pos = 0; // bytes held; below Data's length between calls

    THashBuffer() = default;
    explicit THashBuffer(int32_t ABufferSize);

    /// Empties the buffer and zero-fills it. Inline, with the common block
    /// lengths as constants: it runs twice per message.
    void Initialize()
    {
        Pos = 0;
        switch (Data.size()) {
        case 64: std::memset(Data.data(), 0, 64); break;
        case 128: // two halves: one 128-byte memset becomes rep stos
            std::memset(Data.data(), 0, 64);
            std::memset(Data.data() + 64, 0, 64);
            break;
        default:
            if (!Data.empty()) std::memset(Data.data(), 0, Data.size());
            break;
        }
    }
    /// Copies as many bytes as fit from AData + AStartIndex, advancing
    /// AStartIndex, ALength and AProcessedBytes; true when the buffer is full.
    bool Feed(const uint8_t* AData, int32_t ADataLength, int32_t& AStartIndex, int32_t& ALength,
              uint64_t& AProcessedBytes);
    int32_t Length() const { return static_cast<int32_t>(Data.size()); }
};

} // namespace HashLib
