#include "checksum/HlpAdler32.h"

#include "core/HlpBits.h"

namespace HashLib {

namespace {
constexpr uint32_t kModAdler = 65521;
// Neither sum can pass 2^32 - 1 within a run of this many bytes.
constexpr size_t kRun = 3800;
} // namespace

TAdler32::TAdler32() : THash(4, 1) {}

void TAdler32::Initialize()
{
    A = 1;
    B = 0;
}

void TAdler32::TransformPtr(const uint8_t* AData, size_t ALength)
{
    const uint8_t* p = AData;
    uint32_t a = A, b = B;
    while (ALength > 0) {
        const size_t n = ALength < kRun ? ALength : kRun;
        size_t i = 0;
        // Sixteen bytes at a time: b grows by 16 a plus the bytes weighted
        // by how many sums each one enters. The compiler vectorises it.
        for (; i + 16 <= n; i += 16) {
            uint32_t sum = 0, weighted = 0;
            for (int k = 0; k < 16; ++k) {
                sum += p[i + k];
                weighted += static_cast<uint32_t>(16 - k) * p[i + k];
            }
            b += 16 * a + weighted;
            a += sum;
        }
        for (; i < n; ++i) {
            a += p[i];
            b += a;
        }
        a %= kModAdler;
        b %= kModAdler;
        p += n;
        ALength -= n;
    }
    A = a;
    B = b;
}

IHashResultPtr TAdler32::TransformFinal()
{
    const int32_t sum = static_cast<int32_t>((B << 16) | A);
    Initialize();
    return THashResult::MakeInt32(sum);
}

IHashPtr TAdler32::Clone() const { return CloneOf(*this); }

} // namespace HashLib
