#pragma once
// The Adler-32 sums of the vector codes, over any register width: included
// by HlpAdler32_ssse3.cpp and HlpAdler32_avx2.cpp, each with its own
// register operations (TRegisters), compiled with its own instructions.
//
// A step takes two registers of bytes. Over a run of n steps of S bytes
// from sums a and b:
//   a' = a + (all the bytes)
//   b' = b + S n a + S (the byte sums before each step) + (each step's bytes weighted S .. 1)
// The byte sums and the weighted sums gather in registers; the scalar sums
// take their totals and are reduced once per run.
#include "checksum/HlpAdler32.h"

namespace HashLib {

namespace Adler32Vector {

// TRegisters supplies, for registers of kWidth bytes (type TRegister):
//   Zero(), Load(p), Add(x, y) (32-bit lanes),
//   ByteSums(v) (the sums of its bytes, in 32-bit lanes),
//   Weighted(v, w) (its bytes times the weights w, summed in 32-bit lanes),
//   Total(x) (the sum of the 32-bit lanes),
//   WeightsHigh() (2 kWidth .. kWidth + 1) and WeightsLow() (kWidth .. 1).
template <typename TRegisters>
inline __attribute__((always_inline)) void Sums(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength)
{
    using R = TRegisters;
    constexpr size_t kWidth = R::kWidth;
    constexpr size_t kStep = 2 * kWidth;
    // Whole steps within the longest run the 32-bit sums allow.
    constexpr size_t kRunSteps = Adler32Sums::kRun / kStep;
    const auto weightsHigh = R::WeightsHigh();
    const auto weightsLow = R::WeightsLow();
    const uint8_t* p = AData;
    uint32_t a = AA, b = AB;
    while (ALength >= kStep) {
        const size_t steps = ALength / kStep < kRunSteps ? ALength / kStep : kRunSteps;
        auto byteSums = R::Zero(), earlierSums = R::Zero(), weighted0 = R::Zero(), weighted1 = R::Zero();
        for (size_t n = steps; n != 0; --n, p += kStep) {
            const auto v0 = R::Load(p);
            const auto v1 = R::Load(p + kWidth);
            earlierSums = R::Add(earlierSums, byteSums);
            byteSums = R::Add(byteSums, R::Add(R::ByteSums(v0), R::ByteSums(v1)));
            weighted0 = R::Add(weighted0, R::Weighted(v0, weightsHigh));
            weighted1 = R::Add(weighted1, R::Weighted(v1, weightsLow));
        }
        b += static_cast<uint32_t>(kStep * steps) * a + static_cast<uint32_t>(kStep) * R::Total(earlierSums) +
             R::Total(R::Add(weighted0, weighted1));
        a += R::Total(byteSums);
        a %= Adler32Sums::kModulus;
        b %= Adler32Sums::kModulus;
        ALength -= steps * kStep;
    }
    if (ALength >= kWidth) {
        const auto v = R::Load(p);
        b += static_cast<uint32_t>(kWidth) * a + R::Total(R::Weighted(v, weightsLow));
        a += R::Total(R::ByteSums(v));
        a %= Adler32Sums::kModulus;
        b %= Adler32Sums::kModulus;
        p += kWidth;
        ALength -= kWidth;
    }
    // The rest, fewer than kWidth bytes.
    Adler32Sums::Portable(a, b, p, ALength);
    AA = a;
    AB = b;
}

} // namespace Adler32Vector

} // namespace HashLib
