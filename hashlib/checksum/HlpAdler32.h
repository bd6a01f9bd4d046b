#pragma once
// Adler-32 (RFC 1950).
#include "core/HlpHash.h"

#include <cstddef>
#include <cstdint>

namespace HashLib {

class TAdler32 final : public THash, public IChecksum, public IHash32, public IHashAlgorithm {
public:
    TAdler32();
    void Initialize() override;
    IHashResultPtr TransformFinal() override;
    IHashPtr Clone() const override;

    /// The sum code this process uses: "portable", "ssse3" or "avx2".
    static const char* ActivePath();

private:
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    uint32_t A = 0; // byte sum
    uint32_t B = 0; // sum of the sums
};

namespace Adler32Sums {
constexpr uint32_t kModulus = 65521;
/// Neither sum can pass 2^32 - 1 within a run of this many bytes (from sums
/// below the modulus); both are reduced after each run.
constexpr size_t kRun = 3800;

/// Adds the ALength bytes at AData to the sums AA and AB, which are below
/// the modulus before and after.
using TFunction = void (*)(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength);

void Portable(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength);
/// Needs SSSE3 (TCpuFeatures::HasSSSE3()).
void Ssse3(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength);
/// Needs AVX2 (TCpuFeatures::HasAVX2()).
void Avx2(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength);
} // namespace Adler32Sums

} // namespace HashLib
