#include "checksum/HlpMurmur2_64.h"

#include "core/HlpBits.h"

namespace HashLib {

namespace {
constexpr uint64_t M = 0xC6A4A7935BD1E995;
constexpr int R = 47;

inline uint64_t MixWord(uint64_t h, uint64_t k)
{
    k *= M;
    k ^= k >> R;
    k *= M;
    return (h ^ k) * M;
}
} // namespace

TMurmur2_64::TMurmur2_64() : TSeededHash(8, 8) {}

void TMurmur2_64::Initialize()
{
    WorkingKey = Key;
    TMultipleTransformNonBlock::Initialize();
}

IHashPtr TMurmur2_64::Clone() const { return CloneOf(*this); }

// The length enters as 64 bits: the same value as the published code's for
// any message below 2^31 bytes, and still the whole length above.
IHashResultPtr TMurmur2_64::ComputeAggregatedBytes(std::span<const TBytePiece> APieces, uint64_t ALength)
{
    if (ALength == 0) return std::make_shared<THashResult>(uint64_t{0});
    uint64_t h = WorkingKey ^ (ALength * M);
    uint8_t carry[8] = {};
    size_t carried = 0; // bytes of a word split between pieces
    for (const TBytePiece& piece : APieces) {
        const uint8_t* p = piece.Data;
        size_t n = piece.Length;
        if (carried > 0) {
            const size_t take = std::min(n, 8 - carried);
            std::memcpy(carry + carried, p, take);
            carried += take;
            p += take;
            n -= take;
            if (carried < 8) continue;
            h = MixWord(h, Bits::LoadLE64(carry));
            carried = 0;
        }
        for (; n >= 8; p += 8, n -= 8) h = MixWord(h, Bits::LoadLE64(p));
        if (n > 0) std::memcpy(carry, p, n);
        carried = n;
    }
    if (carried > 0) {
        std::memset(carry + carried, 0, 8 - carried);
        h = (h ^ Bits::LoadLE64(carry)) * M;
    }
    h ^= h >> R;
    h *= M;
    h ^= h >> R;
    return std::make_shared<THashResult>(h);
}

} // namespace HashLib
