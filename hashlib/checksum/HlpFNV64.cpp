/*
 * Implements FNV-1 over 64 bits starting from 0: multiply by the prime, then xor in the byte. An
 * empty message, or leading zero bytes, therefore leaves the hash at 0.
 */
#include "checksum/HlpFNV64.h"

namespace HashLib {

namespace {
constexpr uint64_t kPrime = 0x100000001B3;
}

TFNV64::TFNV64() : THash(8, 1) {}

void TFNV64::Initialize() { HashValue = 0; }

void TFNV64::TransformPtr(const uint8_t* AData, size_t ALength)
{
    uint64_t h = HashValue;
#pragma GCC unroll 8
    for (size_t i = 0; i < ALength; ++i) h = (h * kPrime) ^ AData[i];
    HashValue = h;
}

IHashResultPtr TFNV64::TransformFinal()
{
    const uint64_t value = HashValue;
    Initialize();
    return THashResult::MakeUInt64(value);
}

IHashPtr TFNV64::Clone() const { return CloneOf(*this); }

} // namespace HashLib
