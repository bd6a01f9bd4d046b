/*
 * Computes MurmurHash3 x64_128 incrementally, with both lanes seeded from Key. TransformPtr counts
 * the length and passes whole 16-byte blocks to Blocks through FeedBlocks, which keeps any
 * incomplete block in Buffer. TransformFinal mixes the zero-padded tail, the length and both lanes
 * into a 16-byte digest, each lane written most significant byte first, and then calls Initialize.
 */
#include "checksum/HlpMurmurHash3_x64_128.h"

#include "core/HlpBits.h"
#include "core/HlpBlockFeed.h"

namespace HashLib {

namespace {
constexpr uint64_t C1 = 0x87C37B91114253D5;
constexpr uint64_t C2 = 0x4CF5AD432745937F;

using Bits::RotateLeft64;

// Each word's own mix; a word of zeros mixes to zero and changes nothing.
inline uint64_t K1(uint64_t k) { return RotateLeft64(k * C1, 31) * C2; }
inline uint64_t K2(uint64_t k) { return RotateLeft64(k * C2, 33) * C1; }

inline uint64_t FMix64(uint64_t k)
{
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCD;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53;
    k ^= k >> 33;
    return k;
}
} // namespace

TMurmurHash3_x64_128::TMurmurHash3_x64_128() : TSeededHash(16, 16) {}

void TMurmurHash3_x64_128::Initialize()
{
    H1 = H2 = Key;
    TotalLength = 0;
    BufferedCount = 0;
}

size_t TMurmurHash3_x64_128::Blocks(const uint8_t* AData, size_t ALength)
{
    uint64_t h1 = H1, h2 = H2;
    // Rounds down to a multiple of 16: for 37 bytes, 32 are processed and returned as consumed.
    const size_t whole = ALength & ~size_t{15};
    for (const uint8_t *p = AData, *end = AData + whole; p < end; p += 16) {
        h1 ^= K1(Bits::LoadLE64(p));
        // h1's update reads h2, and h2's update reads the new h1, so the lane updates must stay in
        // this order.
        h1 = (RotateLeft64(h1, 27) + h2) * 5 + 0x52DCE729;
        h2 ^= K2(Bits::LoadLE64(p + 8));
        h2 = (RotateLeft64(h2, 31) + h1) * 5 + 0x38495AB5;
    }
    H1 = h1, H2 = h2;
    return whole;
}

void TMurmurHash3_x64_128::TransformPtr(const uint8_t* AData, size_t ALength)
{
    TotalLength += ALength;
    FeedBlocks(Buffer, BufferedCount, AData, ALength, [this](const uint8_t* p, size_t n) { return Blocks(p, n); });
}

IHashResultPtr TMurmurHash3_x64_128::TransformFinal()
{
    // The tail, zero-padded: a word past its end is zero and mixes to nothing.
    uint8_t tail[16] = {};
    std::memcpy(tail, Buffer, static_cast<size_t>(BufferedCount));
    uint64_t h1 = H1 ^ K1(Bits::LoadLE64(tail));
    uint64_t h2 = H2 ^ K2(Bits::LoadLE64(tail + 8));

    // The whole 64-bit length goes into both lanes. The lanes are then cross-added before and
    // after FMix64, so each output word depends on both lanes.
    h1 ^= TotalLength, h2 ^= TotalLength;
    h1 += h2, h2 += h1;
    h1 = FMix64(h1), h2 = FMix64(h2);
    h1 += h2, h2 += h1;

    uint8_t digest[16];
    Bits::StoreBE64(digest, h1);
    Bits::StoreBE64(digest + 8, h2);
    auto result = std::make_shared<THashResult>(digest, sizeof digest);
    // Resets only after the digest has been built from the current state.
    Initialize();
    return result;
}

IHashPtr TMurmurHash3_x64_128::Clone() const { return CloneOf(*this); }

} // namespace HashLib
