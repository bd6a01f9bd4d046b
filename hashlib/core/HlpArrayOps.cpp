/*
 * Helpers over the library's byte and word vectors. They cover an equality test that reads every
 * byte of the shorter input, range fills and zero fills that share one template, a concatenation,
 * matrix copies, and a zeroing the optimiser must keep.
 */
#include "core/HlpArrayOps.h"

#include <algorithm>
#include <cstring>

namespace HashLib {

namespace TArrayOps {

// The lengths' difference is folded into d first, so a mere prefix also fails: {1,2} against
// {1,2,3} leaves d = 2 ^ 3 = 1 and returns false.
bool ConstantTimeAreEqual(const TBytes& A, const TBytes& B)
{
    uint32_t d = static_cast<uint32_t>(A.size()) ^ static_cast<uint32_t>(B.size());
    const size_t n = std::min(A.size(), B.size());
    for (size_t i = 0; i < n; ++i) d |= static_cast<uint32_t>(A[i] ^ B[i]);
    return d == 0;
}

namespace {
// Fills the half-open range [AFrom, ATo). An empty array or ATo <= AFrom does nothing, and the
// caller keeps both ends within the size.
template <typename T, typename V>
void FillRange(std::vector<T>& AArray, int32_t AFrom, int32_t ATo, V AValue)
{
    if (AArray.empty() || ATo <= AFrom) return;
    std::fill(AArray.begin() + AFrom, AArray.begin() + ATo, static_cast<T>(AValue));
}
} // namespace

void Fill(TBytes& AArray, int32_t AFrom, int32_t ATo, uint8_t AValue) { FillRange(AArray, AFrom, ATo, AValue); }
void Fill(THashLibUInt32Array& AArray, int32_t AFrom, int32_t ATo, uint32_t AValue)
{
    FillRange(AArray, AFrom, ATo, AValue);
}
void Fill(THashLibUInt64Array& AArray, int32_t AFrom, int32_t ATo, uint64_t AValue)
{
    FillRange(AArray, AFrom, ATo, AValue);
}
// A null pointer or a size of zero or less writes nothing.
void Fill(void* APointer, int64_t ASize, uint8_t AValue)
{
    if (APointer && ASize > 0) std::memset(APointer, AValue, static_cast<size_t>(ASize));
}

void ZeroFill(TBytes& AArray) { Fill(AArray, 0, static_cast<int32_t>(AArray.size()), 0); }
void ZeroFill(THashLibUInt32Array& AArray) { Fill(AArray, 0, static_cast<int32_t>(AArray.size()), 0u); }
void ZeroFill(THashLibUInt64Array& AArray) { Fill(AArray, 0, static_cast<int32_t>(AArray.size()), uint64_t(0)); }
// Each row is zeroed on its own, at its own length.
void ZeroFill(THashLibMatrixUInt32Array& AMatrix)
{
    for (auto& row : AMatrix) ZeroFill(row);
}
void ZeroFill(THashLibMatrixUInt64Array& AMatrix)
{
    for (auto& row : AMatrix) ZeroFill(row);
}

// Reserves once, then appends A's words followed by B's.
THashLibUInt32Array Concatenate(const THashLibUInt32Array& A, const THashLibUInt32Array& B)
{
    THashLibUInt32Array r;
    r.reserve(A.size() + B.size());
    r.insert(r.end(), A.begin(), A.end());
    r.insert(r.end(), B.begin(), B.end());
    return r;
}

// std::vector copies are deep, row by row.
THashLibMatrixUInt32Array CloneArray(const THashLibMatrixUInt32Array& AMatrix) { return AMatrix; }
THashLibMatrixUInt64Array CloneArray(const THashLibMatrixUInt64Array& AMatrix) { return AMatrix; }

void SecureZero(void* APointer, size_t ASize)
{
    if (!APointer || !ASize) return;
    std::memset(APointer, 0, ASize);
    // Tell the compiler the memory is observed so the store stays.
    __asm__ __volatile__("" : : "r"(APointer) : "memory");
}

} // namespace TArrayOps

} // namespace HashLib
