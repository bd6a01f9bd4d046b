/*
 * Implements 64-bit FNV-1a: starting from the offset basis, each byte is xored in and then
 * multiplied by the prime, modulo 2^64. TransformFinal returns the value and resets the state.
 */
#include "checksum/HlpFNV1a64.h"

namespace HashLib {

namespace {
constexpr uint64_t kPrime = 0x100000001B3;
}

TFNV1a64::TFNV1a64() : THash(8, 1) {}

void TFNV1a64::Initialize() { HashValue = 0xCBF29CE484222325; }

void TFNV1a64::TransformPtr(const uint8_t* AData, size_t ALength)
{
    uint64_t h = HashValue;
#pragma GCC unroll 8
    for (size_t i = 0; i < ALength; ++i) h = (h ^ AData[i]) * kPrime;
    HashValue = h;
}

IHashResultPtr TFNV1a64::TransformFinal()
{
    const uint64_t value = HashValue;
    Initialize();
    return THashResult::MakeUInt64(value);
}

IHashPtr TFNV1a64::Clone() const { return CloneOf(*this); }

} // namespace HashLib
