#pragma once
// Byte-order copies and reads, text/bytes conversion and hexadecimal text.
#include "core/HlpEncoding.h"
#include "core/HlpHashLibTypes.h"

#include <string>

namespace HashLib {

namespace TConverters {

inline constexpr const char* SAEncodingNilError = "AEncoding cannot be nil";

// Copies ASize bytes from ASource + ASourceIndex to ADest + ADestIndex.
// Indexes and sizes are multiples of the word size; the ranges do not overlap.
void SwapCopyUInt32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize);
void SwapCopyUInt64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize);
void BigEndianCopyUInt32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize);
void BigEndianCopyUInt64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize);
void LittleEndianCopyUInt32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize);
void LittleEndianCopyUInt64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize);

uint32_t ReadUInt32LE(const void* APointer, int32_t AIndex = 0);
uint64_t ReadUInt64LE(const void* APointer, int32_t AIndex = 0);
uint32_t ReadUInt32BE(const void* APointer, int32_t AIndex);
uint64_t ReadUInt64BE(const void* APointer, int32_t AIndex);

/// Raises EArgumentNilHashLibException when AEncoding is null.
TBytes ConvertStringToBytes(const std::string& AInput, const TEncoding* AEncoding);
std::string ConvertBytesToString(const TBytes& AInput, const TEncoding* AEncoding);

/// Upper-case hexadecimal; AGroup puts "-" between bytes (a single byte
/// never gets one).
std::string ConvertBytesToHexString(const TBytes& AInput, bool AGroup);
std::string ConvertBytesToHexString(const uint8_t* AInput, size_t ALength, bool AGroup);

} // namespace TConverters

} // namespace HashLib
