#pragma once
#include "core/HlpHashLibTypes.h"

#include <cstdint>

namespace HashLib {

namespace TArrayOps {

/// No early exit: the work depends only on the shorter length.
bool ConstantTimeAreEqual(const TBytes& A, const TBytes& B);

void Fill(TBytes& AArray, int32_t AFrom, int32_t ATo, uint8_t AValue);
void Fill(THashLibUInt32Array& AArray, int32_t AFrom, int32_t ATo, uint32_t AValue);
void Fill(THashLibUInt64Array& AArray, int32_t AFrom, int32_t ATo, uint64_t AValue);
void Fill(void* APointer, int64_t ASize, uint8_t AValue);

void ZeroFill(TBytes& AArray);
void ZeroFill(THashLibUInt32Array& AArray);
void ZeroFill(THashLibUInt64Array& AArray);
void ZeroFill(THashLibMatrixUInt32Array& AMatrix);
void ZeroFill(THashLibMatrixUInt64Array& AMatrix);

THashLibUInt32Array Concatenate(const THashLibUInt32Array& A, const THashLibUInt32Array& B);

THashLibMatrixUInt32Array CloneArray(const THashLibMatrixUInt32Array& AMatrix);
THashLibMatrixUInt64Array CloneArray(const THashLibMatrixUInt64Array& AMatrix);

/// Zeroes memory in a way the optimiser may not drop (wiping key material
/// and block copies).
void SecureZero(void* APointer, size_t ASize);

} // namespace TArrayOps

} // namespace HashLib
