/*
 * Computes XXH64 seeded by Key, where each of four 64-bit lanes takes one 8-byte word from every
 * 32-byte stripe. TransformPtr counts the length and hands whole stripes to Stripes through
 * FeedBlocks, which keeps an unfinished stripe in State.Memory. TransformFinal and ComputeBytes
 * both finish in Digest, which merges the lanes, adds the length and folds in the tail.
 * ComputeBytes works on local copies of the lanes, so State stays as Initialize left it.
 */
#include "checksum/HlpXXHash64.h"

#include "core/HlpBits.h"
#include "core/HlpBlockFeed.h"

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
    // One lane step: add the word times PRIME64_2, rotate by 31, multiply by PRIME64_1. Called as
    // Round(0, w), it mixes a word on its own for merging and for the tail.
    return Bits::RotateLeft64(AAcc + AWord * PRIME64_2, 31) * PRIME64_1;
}

// Folds a lane into the hash after giving it one more Round from a zero accumulator.
inline uint64_t MergeRound(uint64_t AHash, uint64_t ALane) { return (AHash ^ Round(0, ALane)) * PRIME64_1 + PRIME64_4; }

// Whole stripes from p; returns the bytes consumed.
inline size_t Stripes(uint64_t& v1, uint64_t& v2, uint64_t& v3, uint64_t& v4, const uint8_t* p, size_t n)
{
    // Rounds n down to a multiple of 32: for 70 bytes, 64 are processed here and 6 are left over.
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
// The digest from the lanes, the message length and the bytes after the
// last stripe (fewer than 32). Before a whole stripe, V3 still holds the
// message's seed (a key set since Initialize waits for the next message).
uint64_t Digest(uint64_t v1, uint64_t v2, uint64_t v3, uint64_t v4, uint64_t ATotal, const uint8_t* ATail,
                size_t ATailLength)
{
    uint64_t h;
    // The test is on the whole message length, not the tail. For example, 40 bytes have run one
    // stripe, so the lanes are merged and 8 tail bytes follow.
    if (ATotal >= kStripe) {
        h = Bits::RotateLeft64(v1, 1) + Bits::RotateLeft64(v2, 7) + Bits::RotateLeft64(v3, 12) +
            Bits::RotateLeft64(v4, 18);
        h = MergeRound(h, v1);
        h = MergeRound(h, v2);
        h = MergeRound(h, v3);
        h = MergeRound(h, v4);
    } else {
        h = v3 + PRIME64_5;
    }
    h += ATotal;
    const uint8_t* p = ATail;
    const uint8_t* const end = p + ATailLength;
    // The tail is consumed in decreasing sizes: 8-byte words, then at most one 4-byte word, then
    // single bytes. For example, 15 bytes go as 8, then 4, then 3 single bytes.
    for (; p + 8 <= end; p += 8) h = Bits::RotateLeft64(h ^ Round(0, Bits::LoadLE64(p)), 27) * PRIME64_1 + PRIME64_4;
    if (p + 4 <= end) {
        h = Bits::RotateLeft64(h ^ (uint64_t{Bits::LoadLE32(p)} * PRIME64_1), 23) * PRIME64_2 + PRIME64_3;
        p += 4;
    }
    for (; p < end; ++p) h = Bits::RotateLeft64(h ^ (*p * PRIME64_5), 11) * PRIME64_1;
    // The final avalanche: alternating shifts and multiplies spread every input bit across the
    // whole value.
    h ^= h >> 33;
    h *= PRIME64_2;
    h ^= h >> 29;
    h *= PRIME64_3;
    h ^= h >> 32;
    return h;
}
} // namespace

TXXHash64::TXXHash64() : TSeededHash(8, 32) {}

void TXXHash64::Initialize()
{
    // Every lane is derived from the seed. V4 wraps modulo 2^64 whenever Key is below PRIME64_1.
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
    // Digest must read the lanes, length and buffered tail from State before Initialize clears
    // them.
    HashValue = Digest(State.V1, State.V2, State.V3, State.V4, State.TotalLength, State.Memory, State.MemorySize);
    auto result = std::make_shared<THashResult>(HashValue);
    Initialize();
    return result;
}

// One pass over the caller's array: no call per piece, no tail copied.
IHashResultPtr TXXHash64::ComputeBytes(const TBytes& AData)
{
    Initialize();
    uint64_t v1 = State.V1, v2 = State.V2, v3 = State.V3, v4 = State.V4;
    // Stripes reads whole stripes straight from the array, and Digest reads the tail in place at
    // data + used.
    const size_t used = Stripes(v1, v2, v3, v4, AData.data(), AData.size());
    HashValue = Digest(v1, v2, v3, v4, AData.size(), AData.data() + used, AData.size() - used);
    return std::make_shared<THashResult>(HashValue);
}

IHashPtr TXXHash64::Clone() const { return CloneOf(*this); }

} // namespace HashLib
