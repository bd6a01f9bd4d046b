#pragma once
#include "core/HlpHashLibTypes.h"

#include <string>

namespace HashLib {

namespace TByteOrder {
/// Upper-case hex pairs joined by "-" ("0A-FF-10"); no bytes give "".
std::string BytesToDashedHex(const TBytes& AInput);
std::string BytesToDashedHex(const TBytes& AInput, int32_t AStartIndex);
std::string BytesToDashedHex(const TBytes& AInput, int32_t AStartIndex, int32_t ALength);
} // namespace TByteOrder

} // namespace HashLib
