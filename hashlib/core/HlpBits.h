/*
 * Each load copies the bytes into a native word and swaps them only when the host order differs
 * from the one named, a choice that if constexpr makes at compile time. Each store swaps first,
 * then copies.
 */
#pragma once
// Rotations and byte-order loads/stores used by the compression functions.
// memcpy keeps unaligned access well defined; the compiler turns each into
// a single load or store.
#include <bit>
#include <cstdint>
#include <cstring>

namespace Bits {

// std::rotl and std::rotr take any count: it is reduced modulo the width, and a negative one turns
// the rotation the other way.
inline constexpr uint32_t RotateLeft32(uint32_t x, int n) { return std::rotl(x, n); }
inline constexpr uint32_t RotateRight32(uint32_t x, int n) { return std::rotr(x, n); }
inline constexpr uint64_t RotateLeft64(uint64_t x, int n) { return std::rotl(x, n); }
inline constexpr uint64_t RotateRight64(uint64_t x, int n) { return std::rotr(x, n); }

// Bytes 01 02 03 04 load as 0x04030201 here and as 0x01020304 through LoadBE32.
inline uint32_t LoadLE32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}
inline uint64_t LoadLE64(const void* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}
inline uint32_t LoadBE32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return v;
}
inline uint64_t LoadBE64(const void* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}
// The parameter is a copy, so swapping it leaves the caller's value alone.
inline void StoreLE32(void* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}
inline void StoreLE64(void* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}
inline void StoreBE32(void* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}
inline void StoreBE64(void* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

} // namespace Bits
