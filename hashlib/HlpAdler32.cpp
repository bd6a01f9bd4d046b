#include "HlpAdler32.h"

#include "HlpBits.h"

namespace {
constexpr uint32_t kModAdler = 65521;
// Neither sum can pass 2^32 - 1 within a run of this many bytes.
constexpr int32_t kRun = 3800;
} // namespace

TAdler32::TAdler32() : THash(4, 1) {}

void TAdler32::Initialize()
{
    A = 1;
    B = 0;
}

void TAdler32::TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength)
{
    const uint8_t* p = AData.data() + (ALength > 0 ? AIndex : 0);
    uint32_t a = A, b = B;
    while (ALength > 0) {
        const int32_t n = ALength < kRun ? ALength : kRun;
        int32_t i = 0;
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
    TBytes bytes(static_cast<size_t>(GetHashSize()));
    Bits::StoreBE32(bytes.data(), (B << 16) | A);
    Initialize();
    return std::make_shared<THashResult>(std::move(bytes));
}

IHashPtr TAdler32::Clone() const { return CloneOf(*this); }
