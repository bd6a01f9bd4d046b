/*
 * Computes Adler-32 with one of three sum routines: AVX2 first, then SSSE3, else portable, picked
 * once per process on first use. TAdler32 keeps A and B between calls and hands each span to the
 * chosen routine. At the end it packs the two sums, then restarts at A = 1, B = 0.
 */
#include "checksum/HlpAdler32.h"

#include "core/HlpCpuFeatures.h"

namespace HashLib {

namespace {

Adler32Sums::TFunction Choose()
{
#if defined(__x86_64__) || defined(__i386__)
    if (TCpuFeatures::HasAVX2()) return &Adler32Sums::Avx2;
    if (TCpuFeatures::HasSSSE3()) return &Adler32Sums::Ssse3;
#endif
    return &Adler32Sums::Portable;
}

// Chosen once per process, on first use.
Adler32Sums::TFunction Chosen()
{
    static const Adler32Sums::TFunction sums = Choose();
    return sums;
}

} // namespace

void Adler32Sums::Portable(uint32_t& AA, uint32_t& AB, const uint8_t* AData, size_t ALength)
{
    const uint8_t* p = AData;
    uint32_t a = AA, b = AB;
    while (ALength > 0) {
        const size_t n = ALength < kRun ? ALength : kRun;
        size_t i = 0;
        // Sixteen bytes at a time: b grows by 16 a plus the bytes weighted
        // by how many sums each one enters.
        for (; i + 16 <= n; i += 16) {
            uint32_t sum = 0, weighted = 0;
            for (int k = 0; k < 16; ++k) {
                sum += p[i + k];
                weighted += static_cast<uint32_t>(16 - k) * p[i + k];
            }
            // Byte k of the 16 enters 16 - k of the b sums. E.g. with the same rule for bytes 1, 2
            // from a = 1, b = 0: b += 2 * 1 + (2 + 2) = 6, matching byte-by-byte.
            b += 16 * a + weighted;
            a += sum;
        }
        for (; i < n; ++i) {
            a += p[i];
            b += a;
        }
        // Reducing after each run keeps both sums within 32 bits during the next run.
        a %= kModulus;
        b %= kModulus;
        p += n;
        ALength -= n;
    }
    AA = a;
    AB = b;
}

TAdler32::TAdler32() : THash(4, 1) {}

const char* TAdler32::ActivePath()
{
    const Adler32Sums::TFunction sums = Chosen();
    return sums == &Adler32Sums::Avx2 ? "avx2" : sums == &Adler32Sums::Ssse3 ? "ssse3" : "portable";
}

void TAdler32::Initialize()
{
    A = 1;
    B = 0;
}

void TAdler32::TransformPtr(const uint8_t* AData, size_t ALength)
{
    if (ALength != 0) Chosen()(A, B, AData, ALength);
}

IHashResultPtr TAdler32::TransformFinal()
{
    // B goes in the high half and A in the low; e.g. A = 0x0100, B = 0x0200 give 0x02000100.
    const int32_t sum = static_cast<int32_t>((B << 16) | A);
    Initialize();
    return THashResult::MakeInt32(sum);
}

IHashPtr TAdler32::Clone() const { return CloneOf(*this); }

} // namespace HashLib
