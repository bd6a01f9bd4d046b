#include "checksum/HlpSipHash.h"

#include "core/HlpBits.h"
#include "core/HlpBlockFeed.h"
#include "core/HlpConverters.h"

namespace HashLib {

namespace {
// The reference test vectors' key 00 01 .. 0F, read least significant byte first.
constexpr uint64_t kDefaultKey0 = 0x0706050403020100;
constexpr uint64_t kDefaultKey1 = 0x0F0E0D0C0B0A0908;

struct TState {
    uint64_t V0, V1, V2, V3;

    /// ANext (the next message word, or 0) is xored into V3 before V0 is:
    /// V0 comes last, so the xor stays off the chain of dependent
    /// operations that bounds the speed.
    inline void Round(uint64_t ANext = 0)
    {
        V0 += V1;
        V1 = Bits::RotateLeft64(V1, 13);
        V1 ^= V0;
        V0 = Bits::RotateLeft64(V0, 32);
        V2 += V3;
        V3 = Bits::RotateLeft64(V3, 16);
        V3 ^= V2;
        V0 += V3;
        V3 = Bits::RotateLeft64(V3, 21) ^ ANext;
        __asm__("" : "+r"(V3)); // keeps the compiler from moving that xor last
        V3 ^= V0;
        V2 += V1;
        V1 = Bits::RotateLeft64(V1, 17);
        V1 ^= V2;
        V2 = Bits::RotateLeft64(V2, 32);
    }
    inline void Rounds(int32_t ACount)
    {
        for (int32_t i = 0; i < ACount; ++i) Round();
    }
    /// The word AWord, whose xor into V3 is done, then ANext's xor into V3.
    inline void Word(uint64_t AWord, uint64_t ANext, int32_t ARounds)
    {
        for (int32_t i = 1; i < ARounds; ++i) Round();
        Round(ANext);
        V0 ^= AWord;
    }
};

// The whole words at AData, ARounds rounds each (fixed at compile time when
// above 0, else ACount); returns the bytes consumed.
template <int32_t ARounds>
size_t CompressWords(TState& AState, const uint8_t* AData, size_t ALength, int32_t ACount)
{
    const size_t whole = ALength & ~size_t{7};
    if (whole == 0) return 0;
    const int32_t rounds = ARounds > 0 ? ARounds : ACount;
    TState s = AState;
    const uint8_t* p = AData;
    const uint8_t* const last = AData + whole - 8;
    uint64_t m = Bits::LoadLE64(p);
    s.V3 ^= m;
    for (; p < last; p += 8) {
        const uint64_t next = Bits::LoadLE64(p + 8);
        s.Word(m, next, rounds);
        m = next;
    }
    s.Word(m, 0, rounds);
    AState = s;
    return whole;
}
} // namespace

TSipHash::TSipHash() : THash(8, 8), Key0(kDefaultKey0), Key1(kDefaultKey1) {}

void TSipHash::Initialize()
{
    V0 = Key0 ^ 0x736F6D6570736575;
    V1 = Key1 ^ 0x646F72616E646F6D;
    V2 = Key0 ^ 0x6C7967656E657261;
    V3 = Key1 ^ 0x7465646279746573;
    TotalLength = 0;
    BufferedCount = 0;
    Output0 = 0;
}

void TSipHash::TransformPtr(const uint8_t* AData, size_t ALength)
{
    TotalLength += ALength;
    TState state{V0, V1, V2, V3};
    FeedBlocks(Buffer, BufferedCount, AData, ALength, [&](const uint8_t* p, size_t n) {
        return CompressionRounds == 2 ? CompressWords<2>(state, p, n, 2) : CompressWords<0>(state, p, n, CompressionRounds);
    });
    V0 = state.V0, V1 = state.V1, V2 = state.V2, V3 = state.V3;
}

IHashResultPtr TSipHash::TransformFinal()
{
    uint8_t last[8] = {};
    std::memcpy(last, Buffer, static_cast<size_t>(BufferedCount));
    last[7] = static_cast<uint8_t>(TotalLength);
    TState s{V0, V1, V2, V3};
    const uint64_t b = Bits::LoadLE64(last);
    s.V3 ^= b;
    s.Word(b, 0, CompressionRounds);
    s.V2 ^= GetFinalXor();
    s.Rounds(FinalizationRounds);
    Output0 = s.V0 ^ s.V1 ^ s.V2 ^ s.V3;

    uint8_t digest[8];
    Bits::StoreLE64(digest, Output0);
    auto result = std::make_shared<THashResult>(digest, sizeof digest);
    Initialize();
    return result;
}

TBytes TSipHash::GetKey() const
{
    TBytes key(static_cast<size_t>(GetKeyLength().GetValue()));
    Bits::StoreLE64(key.data(), Key0);
    Bits::StoreLE64(key.data() + 8, Key1);
    return key;
}

void TSipHash::SetKey(const TBytes& AValue)
{
    if (TakeKey(AValue, GetKeyLength(), SInvalidKeyLength)) {
        Key0 = TConverters::ReadUInt64LE(AValue.data(), 0);
        Key1 = TConverters::ReadUInt64LE(AValue.data(), 8);
    } else {
        Key0 = kDefaultKey0;
        Key1 = kDefaultKey1;
    }
}

TSipHash2_4::TSipHash2_4(int32_t ACompressionRounds, int32_t AFinalizationRounds)
{
    if (ACompressionRounds < 1 || AFinalizationRounds < 1) throw EArgumentOutOfRangeHashLibException(SInvalidRounds);
    CompressionRounds = ACompressionRounds;
    FinalizationRounds = AFinalizationRounds;
}

IHashPtr TSipHash2_4::Clone() const { return CloneOf(*this); }

} // namespace HashLib
