#pragma once
// The two checksums the list computes without the hash library: the CRC-32
// of zlib and gzip, and the reflected CRC-64 with polynomial
// 0xAD93D23594C935A9 whose register is neither inverted on entry nor on
// exit. Both routines come from Intel's ISA-L.
#include <cstddef>
#include <cstdint>
#include <string>

/// The CRC-32 of ISO-HDLC continued from ACrc; a null buffer returns 0, the
/// start value.
uint32_t Crc32Step(uint32_t ACrc, const uint8_t* ABuffer, uint32_t ALength);
/// Continues the CRC-64 register over the bytes; a null buffer returns the
/// start value, all ones.
uint64_t Crc64Step(uint64_t ACrc, const uint8_t* ABuffer, uint32_t ALength);

/// CRC of a whole file, fed in 128-byte pieces from a read-only stream.
uint32_t FileCrc32(const std::string& AFileName);
uint64_t FileCrc64(const std::string& AFileName);
