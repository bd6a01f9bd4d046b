#pragma once
// TSHA2_256Base: what SHA-224 and SHA-256 share: eight 32-bit words of
// chaining value, 64-byte blocks, big-endian length padding and the
// compression function. The leaves supply the start value and the digest.
#include "core/HlpHashCryptoNotBuildIn.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace HashLib {

class TSHA2_256Base : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    /// The block function this process uses: "portable" or "shani".
    static const char* ActivePath();

protected:
    explicit TSHA2_256Base(int32_t AHashSize);

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;

    /// The first HashSize bytes of State, each word most significant byte
    /// first (SHA-224 and SHA-512/t drop the tail).
    void GetResult(uint8_t* AOutput) override;

    std::array<uint32_t, 8> State{}; // H0..H7, host order; inline: no allocation of its own
};

namespace SHA256Compress {
/// Compresses ABlockCount consecutive 64-byte blocks at AData into AState.
using TFunction = void (*)(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);

void Portable(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);
/// Needs the SHA extensions and SSE4.1 (TCpuFeatures::HasSHA()).
void ShaNi(uint32_t* AState, const uint8_t* AData, size_t ABlockCount);

/// The round constants of FIPS 180-4.
alignas(64) inline constexpr uint32_t K[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2,
};
} // namespace SHA256Compress

} // namespace HashLib
