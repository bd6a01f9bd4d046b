#pragma once
// Array types shared by the whole library. An empty array and a missing one
// are the same value.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HashLib {

using TBytes = std::vector<uint8_t>;
using THashLibUInt32Array = std::vector<uint32_t>;
using THashLibUInt64Array = std::vector<uint64_t>;
using THashLibCharArray = std::vector<char>;
using THashLibMatrixByteArray = std::vector<TBytes>;
using THashLibMatrixUInt32Array = std::vector<THashLibUInt32Array>;
using THashLibMatrixUInt64Array = std::vector<THashLibUInt64Array>;

} // namespace HashLib
