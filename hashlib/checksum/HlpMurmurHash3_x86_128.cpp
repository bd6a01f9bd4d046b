/*
 * Computes MurmurHash3 x86_128 incrementally over four 32-bit lanes, all seeded from Key.
 * TransformPtr adds to a 32-bit length and passes whole 16-byte blocks to Blocks through
 * FeedBlocks, which keeps any leftover bytes in Buffer. TransformFinal mixes the zero-padded tail,
 * the length and the lanes, writes each lane most significant byte first, and calls Initialize.
 */
#include "checksum/HlpMurmurHash3_x86_128.h"

#include "core/HlpBits.h"
#include "core/HlpBlockFeed.h"

namespace HashLib {

namespace {
constexpr uint32_t C1 = 0x239B961B;
constexpr uint32_t C2 = 0xAB0E9789;
constexpr uint32_t C3 = 0x38B34AE5;
constexpr uint32_t C4 = 0xA1E38B93;

using Bits::RotateLeft32;

// Each word's own mix; a word of zeros mixes to zero and changes nothing.
inline uint32_t K1(uint32_t k) { return RotateLeft32(k * C1, 15) * C2; }
inline uint32_t K2(uint32_t k) { return RotateLeft32(k * C2, 16) * C3; }
inline uint32_t K3(uint32_t k) { return RotateLeft32(k * C3, 17) * C4; }
inline uint32_t K4(uint32_t k) { return RotateLeft32(k * C4, 18) * C1; }

inline uint32_t FMix32(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6B;
    h ^= h >> 13;
    h *= 0xC2B2AE35;
    h ^= h >> 16;
    return h;
}
} // namespace

TMurmurHash3_x86_128::TMurmurHash3_x86_128() : TSeededHash(16, 16) {}

void TMurmurHash3_x86_128::Initialize()
{
    H1 = H2 = H3 = H4 = Key;
    TotalLength = 0;
    BufferedCount = 0;
}

size_t TMurmurHash3_x86_128::Blocks(const uint8_t* AData, size_t ALength)
{
    uint32_t h1 = H1, h2 = H2, h3 = H3, h4 = H4;
    // Rounds down to a multiple of 16: for 20 bytes, 16 are processed and returned as consumed.
    const size_t whole = ALength & ~size_t{15};
    for (const uint8_t *p = AData, *end = AData + whole; p < end; p += 16) {
        h1 ^= K1(Bits::LoadLE32(p));
        // Each lane's step adds the next lane's value, and h4 uses the h1 already updated in this
        // block. Reordering these lines changes the hash.
        h1 = (RotateLeft32(h1, 19) + h2) * 5 + 0x561CCD1B;
        h2 ^= K2(Bits::LoadLE32(p + 4));
        h2 = (RotateLeft32(h2, 17) + h3) * 5 + 0x0BCAA747;
        h3 ^= K3(Bits::LoadLE32(p + 8));
        h3 = (RotateLeft32(h3, 15) + h4) * 5 + 0x96CD1C35;
        h4 ^= K4(Bits::LoadLE32(p + 12));
        h4 = (RotateLeft32(h4, 13) + h1) * 5 + 0x32AC3B17;
    }
    H1 = h1, H2 = h2, H3 = h3, H4 = h4;
    return whole;
}

void TMurmurHash3_x86_128::TransformPtr(const uint8_t* AData, size_t ALength)
{
    // The length is truncated to 32 bits, so a message of 2^32 + 5 bytes is counted as 5.
    TotalLength += static_cast<uint32_t>(ALength);
    FeedBlocks(Buffer, BufferedCount, AData, ALength, [this](const uint8_t* p, size_t n) { return Blocks(p, n); });
}

IHashResultPtr TMurmurHash3_x86_128::TransformFinal()
{
    // The tail, zero-padded: words past its end are zero and mix to nothing.
    uint8_t tail[16] = {};
    std::memcpy(tail, Buffer, static_cast<size_t>(BufferedCount));
    uint32_t h1 = H1 ^ K1(Bits::LoadLE32(tail));
    uint32_t h2 = H2 ^ K2(Bits::LoadLE32(tail + 4));
    uint32_t h3 = H3 ^ K3(Bits::LoadLE32(tail + 8));
    uint32_t h4 = H4 ^ K4(Bits::LoadLE32(tail + 12));

    h1 ^= TotalLength, h2 ^= TotalLength, h3 ^= TotalLength, h4 ^= TotalLength;
    // h1 first gathers all four lanes, and then each of the other lanes adds the new h1. Doing
    // this both before and after FMix32 makes every output word depend on all four lanes.
    h1 += h2 + h3 + h4;
    h2 += h1, h3 += h1, h4 += h1;
    h1 = FMix32(h1), h2 = FMix32(h2), h3 = FMix32(h3), h4 = FMix32(h4);
    h1 += h2 + h3 + h4;
    h2 += h1, h3 += h1, h4 += h1;

    uint8_t digest[16];
    Bits::StoreBE32(digest, h1);
    Bits::StoreBE32(digest + 4, h2);
    Bits::StoreBE32(digest + 8, h3);
    Bits::StoreBE32(digest + 12, h4);
    auto result = std::make_shared<THashResult>(digest, sizeof digest);
    Initialize();
    return result;
}

IHashPtr TMurmurHash3_x86_128::Clone() const { return CloneOf(*this); }

} // namespace HashLib
