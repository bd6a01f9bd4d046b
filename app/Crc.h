#pragma once
// The two checksums the list computes without the hash library: CRC-32 of
// zlib, and the reflected CRC-64 with polynomial 0xAD93D23594C935A9 whose
// register is neither inverted on entry nor on exit.
#include <cstddef>
#include <cstdint>
#include <string>

/// zlib's crc32(); a null buffer returns 0, the start value.
uint32_t Crc32Step(uint32_t ACrc, const uint8_t* ABuffer, uint32_t ALength);
/// Continues the CRC-64 register over the bytes; a null buffer returns the
/// start value, all ones.
uint64_t Crc64Step(uint64_t ACrc, const uint8_t* ABuffer, uint32_t ALength);

/// The table-driven path alone (what Crc64Step uses without PCLMULQDQ).
uint64_t Crc64StepTable(uint64_t ACrc, const uint8_t* ABuffer, size_t ALength);

/// CRC of a whole file, fed in 128-byte pieces from a read-only stream.
uint32_t FileCrc32(const std::string& AFileName);
uint64_t FileCrc64(const std::string& AFileName);

namespace crc_detail {
/// Folds the longest multiple of 16 bytes of AData (ALength >= 128) with
/// carry-less multiplication, the register ACrc taken in. Writes the folded
/// 128-bit remainder to AOut (whose table CRC from 0 is the register after
/// those bytes) and returns the count of bytes consumed.
size_t Crc64FoldClmul(uint64_t ACrc, const uint8_t* AData, size_t ALength, uint8_t AOut[16]);
} // namespace crc_detail
