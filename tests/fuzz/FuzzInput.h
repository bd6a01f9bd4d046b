#pragma once
// Takes a fuzzer's input apart: numbers and byte runs from the front, the
// rest as the message. Once the input is used up everything reads as zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

class TInput {
public:
    TInput(const uint8_t* AData, size_t ASize) : FData(AData), FSize(ASize) {}

    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    uint32_t Number(uint32_t ABelow)
    {
        const uint32_t v = static_cast<uint32_t>(Byte()) | static_cast<uint32_t>(Byte()) << 8;
        return ABelow ? v % ABelow : 0;
    }
    std::vector<uint8_t> Bytes(size_t ACount)
    {
        const size_t n = std::min(ACount, FSize - FPos);
        std::vector<uint8_t> b(FData + FPos, FData + FPos + n);
        FPos += n;
        return b;
    }
    /// Up to the next byte ASeparator (taken out), or to the end.
    std::string Until(uint8_t ASeparator)
    {
        const uint8_t* end = std::find(FData + FPos, FData + FSize, ASeparator);
        std::string s(FData + FPos, end);
        FPos = static_cast<size_t>(end - FData) + (end < FData + FSize ? 1 : 0);
        return s;
    }
    std::vector<uint8_t> Rest() { return Bytes(FSize - FPos); }
    bool AtEnd() const { return FPos >= FSize; }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

/// Stops the run with what failed: libFuzzer keeps the input.
[[noreturn]] inline void Fail(const std::string& AWhat)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", AWhat.c_str());
    std::abort();
}

} // namespace fuzz
