/*
 * Formats bytes as hex pairs joined by dashes. The two shorter overloads forward the whole input,
 * or everything from AStartIndex to its end.
 */
#include "core/HlpByteOrder.h"

namespace HashLib {

namespace TByteOrder {

std::string BytesToDashedHex(const TBytes& AInput)
{
    return BytesToDashedHex(AInput, 0, static_cast<int32_t>(AInput.size()));
}

std::string BytesToDashedHex(const TBytes& AInput, int32_t AStartIndex)
{
    return BytesToDashedHex(AInput, AStartIndex, static_cast<int32_t>(AInput.size()) - AStartIndex);
}

std::string BytesToDashedHex(const TBytes& AInput, int32_t AStartIndex, int32_t ALength)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    if (ALength <= 0) return s;
    s.reserve(static_cast<size_t>(ALength) * 3);
    for (int32_t i = 0; i < ALength; ++i) {
        uint8_t b = AInput[static_cast<size_t>(AStartIndex + i)];
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
        s += '-';
    }
    // Each pair appended a trailing dash, and ALength > 0 guarantees there is one to drop.
    s.pop_back();
    return s;
}

} // namespace TByteOrder

} // namespace HashLib
