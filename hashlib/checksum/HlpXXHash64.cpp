#include "checksum/HlpXXHash64.h"

#include "core/HlpBits.h"
#include "core/HlpBlockFeed.h"
#include "core/HlpConverters.h"

namespace HashLib {

namespace {
constexpr uint64_t PRIME64_1 = 11400714785074694791ULL;
constexpr uint64_t PRIME64_2 = 14029467366897019727ULL;
constexpr uint64_t PRIME64_3 = 1609587929392839161ULL;
constexpr uint64_t PRIME64_4 = 9650029242287828579ULL;
constexpr uint64_t PRIME64_5 = 2870177450012600261ULL;
constexpr size_t kStripe = 32;

inline uint64_t Round(uint64_t AAcc, uint64_t AWord)
{
    return Bits::RotateLeft64(AAcc + AWord * PRIME64_2, 31) * PRIME64_1;
}

inline uint64_t MergeRound(uint64_t AHash, uint64_t ALane) { return (AHash ^ Round(0, ALane)) * PRIME64_1 + PRIME64_4; }

// Whole stripes from p; returns the bytes consumed.
inline size_t Stripes(uint64_t& v1, uint64_t& v2, uint64_t& v3, uint64_t& v4, const uint8_t* p, size_t n)
{
    const uint8_t* const end = p + (n & ~(kStripe - 1));
    uint64_t a = v1, b = v2, c = v3, d = v4;
    for (; p < end; p += kStripe) {
        a = Round(a, Bits::LoadLE64(p));
        b = Round(b, Bits::LoadLE64(p + 8));
        c = Round(c, Bits::LoadLE64(p + 16));
        d = Round(d, Bits::LoadLE64(p + 24));
    }
    v1 = a, v2 = b, v3 = c, v4 = d;
    return n & ~(kStripe - 1);
}
} // namespace

TXXHash64::TXXHash64() : THash(8, 32) {}

void TXXHash64::Initialize()
{
    State.V1 = Key + PRIME64_1 + PRIME64_2;
    State.V2 = Key + PRIME64_2;
    State.V3 = Key;
    State.V4 = Key - PRIME64_1;
    State.TotalLength = 0;
    State.MemorySize = 0;
    HashValue = 0;
}

void TXXHash64::TransformPtr(const uint8_t* AData, size_t ALength)
{
    State.TotalLength += ALength;
    FeedBlocks(State.Memory, State.MemorySize, AData, ALength, [this](const uint8_t* p, size_t n) {
        return Stripes(State.V1, State.V2, State.V3, State.V4, p, n);
    });
}

IHashResultPtr TXXHash64::TransformFinal()
{
    uint64_t h;
    if (State.TotalLength >= kStripe) {
        h = Bits::RotateLeft64(State.V1, 1) + Bits::RotateLeft64(State.V2, 7) + Bits::RotateLeft64(State.V3, 12) +
            Bits::RotateLeft64(State.V4, 18);
        h = MergeRound(h, State.V1);
        h = MergeRound(h, State.V2);
        h = MergeRound(h, State.V3);
        h = MergeRound(h, State.V4);
    } else {
        // No stripe was consumed, so V3 still holds the message's seed (a
        // key set since Initialize waits for the next message).
        h = State.V3 + PRIME64_5;
    }
    h += State.TotalLength;
    const uint8_t* p = State.Memory;
    const uint8_t* const end = p + State.MemorySize;
    for (; p + 8 <= end; p += 8) h = Bits::RotateLeft64(h ^ Round(0, Bits::LoadLE64(p)), 27) * PRIME64_1 + PRIME64_4;
    if (p + 4 <= end) {
        h = Bits::RotateLeft64(h ^ (uint64_t{Bits::LoadLE32(p)} * PRIME64_1), 23) * PRIME64_2 + PRIME64_3;
        p += 4;
    }
    for (; p < end; ++p) h = Bits::RotateLeft64(h ^ (*p * PRIME64_5), 11) * PRIME64_1;
    h ^= h >> 33;
    h *= PRIME64_2;
    h ^= h >> 29;
    h *= PRIME64_3;
    h ^= h >> 32;
    HashValue = h;
    auto result = std::make_shared<THashResult>(h);
    Initialize();
    return result;
}

IHashPtr TXXHash64::Clone() const { return CloneOf(*this); }

TBytes TXXHash64::GetKey() const { return KeyBytesLE(Key, KeyLength); }

void TXXHash64::SetKey(const TBytes& AValue)
{
    Key = TakeKey(AValue, GetKeyLength(), SInvalidKeyLength) ? TConverters::ReadUInt64LE(AValue.data(), 0) : 0;
}

} // namespace HashLib
