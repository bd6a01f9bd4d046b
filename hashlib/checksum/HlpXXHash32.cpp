#include "checksum/HlpXXHash32.h"

#include "core/HlpBits.h"
#include "core/HlpBlockFeed.h"

namespace HashLib {

namespace {
constexpr uint32_t PRIME32_1 = 2654435761U;
constexpr uint32_t PRIME32_2 = 2246822519U;
constexpr uint32_t PRIME32_3 = 3266489917U;
constexpr uint32_t PRIME32_4 = 668265263U;
constexpr uint32_t PRIME32_5 = 374761393U;
constexpr size_t kStripe = 16;

inline uint32_t Round(uint32_t AAcc, uint32_t AWord)
{
    AAcc = Bits::RotateLeft32(AAcc + AWord * PRIME32_2, 13) * PRIME32_1;
    // Keeps the four lanes in scalar registers: vectorised, they would wait
    // on the slow 32-bit vector multiply.
    __asm__("" : "+r"(AAcc));
    return AAcc;
}

// Whole stripes from p; returns the bytes consumed.
inline size_t Stripes(uint32_t& v1, uint32_t& v2, uint32_t& v3, uint32_t& v4, const uint8_t* p, size_t n)
{
    const uint8_t* const end = p + (n & ~(kStripe - 1));
    uint32_t a = v1, b = v2, c = v3, d = v4;
    for (; p < end; p += kStripe) {
        a = Round(a, Bits::LoadLE32(p));
        b = Round(b, Bits::LoadLE32(p + 4));
        c = Round(c, Bits::LoadLE32(p + 8));
        d = Round(d, Bits::LoadLE32(p + 12));
    }
    v1 = a, v2 = b, v3 = c, v4 = d;
    return n & ~(kStripe - 1);
}
// The digest from the lanes, the message length and the bytes after the
// last stripe (fewer than 16). Before a whole stripe, V3 still holds the
// message's seed (a key set since Initialize waits for the next message).
uint32_t Digest(uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4, uint64_t ATotal, const uint8_t* ATail,
                size_t ATailLength)
{
    uint32_t h = ATotal >= kStripe ? Bits::RotateLeft32(v1, 1) + Bits::RotateLeft32(v2, 7) +
                                         Bits::RotateLeft32(v3, 12) + Bits::RotateLeft32(v4, 18)
                                   : v3 + PRIME32_5;
    h += static_cast<uint32_t>(ATotal);
    const uint8_t* p = ATail;
    const uint8_t* const end = p + ATailLength;
    for (; p + 4 <= end; p += 4) h = Bits::RotateLeft32(h + Bits::LoadLE32(p) * PRIME32_3, 17) * PRIME32_4;
    for (; p < end; ++p) h = Bits::RotateLeft32(h + *p * PRIME32_5, 11) * PRIME32_1;
    h ^= h >> 15;
    h *= PRIME32_2;
    h ^= h >> 13;
    h *= PRIME32_3;
    h ^= h >> 16;
    return h;
}
} // namespace

TXXHash32::TXXHash32() : TSeededHash(4, 16) {}

void TXXHash32::Initialize()
{
    State.V1 = Key + PRIME32_1 + PRIME32_2;
    State.V2 = Key + PRIME32_2;
    State.V3 = Key;
    State.V4 = Key - PRIME32_1;
    State.TotalLength = 0;
    State.MemorySize = 0;
    HashValue = 0;
}

void TXXHash32::TransformPtr(const uint8_t* AData, size_t ALength)
{
    State.TotalLength += ALength;
    FeedBlocks(State.Memory, State.MemorySize, AData, ALength, [this](const uint8_t* p, size_t n) {
        return Stripes(State.V1, State.V2, State.V3, State.V4, p, n);
    });
}

IHashResultPtr TXXHash32::TransformFinal()
{
    HashValue = Digest(State.V1, State.V2, State.V3, State.V4, State.TotalLength, State.Memory, State.MemorySize);
    auto result = std::make_shared<THashResult>(static_cast<int32_t>(HashValue));
    Initialize();
    return result;
}

// One pass over the caller's array: no call per piece, no tail copied.
IHashResultPtr TXXHash32::ComputeBytes(const TBytes& AData)
{
    Initialize();
    uint32_t v1 = State.V1, v2 = State.V2, v3 = State.V3, v4 = State.V4;
    const size_t used = Stripes(v1, v2, v3, v4, AData.data(), AData.size());
    HashValue = Digest(v1, v2, v3, v4, AData.size(), AData.data() + used, AData.size() - used);
    return std::make_shared<THashResult>(static_cast<int32_t>(HashValue));
}

IHashPtr TXXHash32::Clone() const { return CloneOf(*this); }

} // namespace HashLib
