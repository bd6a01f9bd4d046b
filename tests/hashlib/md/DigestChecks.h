#pragma once
// Checks shared by the tests of MD2, RIPEMD, HAS-160, HAVAL and Tiger:
// known answers fed whole and in pieces, every length around the padding
// boundaries, and random lengths, offsets and splits, each against an
// independent implementation (an oracle).
#include "core/HlpIHash.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace digestchecks {

using HashLib::IHashPtr;
using HashLib::TBytes;

using TCreate = std::function<IHashPtr()>;
/// The digest of ALength bytes at AData, in our byte order.
using TOracle = std::function<TBytes(const uint8_t* AData, size_t ALength)>;

inline std::string Repeat(const std::string& AText, size_t ACount)
{
    std::string s;
    s.reserve(AText.size() * ACount);
    for (size_t i = 0; i < ACount; ++i) s += AText;
    return s;
}

// The messages most published test suites use.
inline const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
inline const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
inline const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
inline const std::string kDigits80 = Repeat("1234567890", 8);
inline const std::string kMillionA = Repeat("a", 1000000);

struct TKnownAnswer {
    std::string Message;
    const char* Digest; // lower-case hex
};

/// Each message whole, in 7-byte pieces and (up to 200 bytes) byte by byte.
inline void ExpectKnownAnswers(const TCreate& ACreate, const std::vector<TKnownAnswer>& AAnswers,
                               const char* ASource)
{
    for (const TKnownAnswer& v : AAnswers) {
        const TBytes msg = testutil::Bytes(v.Message);
        IHashPtr h = ACreate();
        const std::string label = h->GetName() + " length " + std::to_string(msg.size()) + " (" + ASource + ")";
        EXPECT_EQ(testutil::Lower(h->ComputeBytes(msg)->ToString()), v.Digest) << label;
        for (size_t piece : {size_t{7}, size_t{1}}) {
            if (piece == 1 && msg.size() > 200) continue;
            h->Initialize();
            for (size_t at = 0; at < msg.size(); at += piece)
                h->TransformBytes(msg, static_cast<int32_t>(at),
                                  static_cast<int32_t>(std::min(piece, msg.size() - at)));
            EXPECT_EQ(testutil::Lower(h->TransformFinal()->ToString()), v.Digest) << label << " in pieces of " << piece;
        }
    }
}

/// Every length from 0 to AMaxLength: all padding boundaries of blocks up
/// to AMaxLength / 2 bytes, with one or two final blocks.
inline void ExpectEveryLengthMatches(const TCreate& ACreate, const TOracle& AOracle, size_t AMaxLength = 300)
{
    const TBytes all = testutil::Mod251(AMaxLength);
    IHashPtr h = ACreate();
    for (size_t length = 0; length <= AMaxLength; ++length) {
        ASSERT_EQ(h->ComputeUntyped(all.data(), static_cast<int64_t>(length))->GetBytes(), AOracle(all.data(), length))
            << h->GetName() << " length " << length;
    }
}

/// ARounds random lengths (0..AMaxLength) at random offsets, fed in random
/// pieces through both TransformBytes forms; fixed seed, so failures repeat.
inline void ExpectRandomSplitsMatch(const TCreate& ACreate, const TOracle& AOracle, uint32_t ASeed,
                                    int ARounds = 1500, size_t AMaxLength = 1100)
{
    std::mt19937 rng(ASeed);
    TBytes data(AMaxLength + 64);
    for (uint8_t& x : data) x = static_cast<uint8_t>(rng());
    IHashPtr h = ACreate();
    for (int round = 0; round < ARounds; ++round) {
        const size_t length = rng() % (AMaxLength + 1);
        const size_t offset = rng() % 64;
        h->Initialize();
        size_t at = 0;
        while (at < length) {
            // Mostly small pieces, sometimes several blocks at once.
            const size_t piece = (rng() % 4 == 0) ? rng() % 400 : rng() % 140;
            const size_t n = std::min(piece, length - at);
            if (rng() % 2)
                h->TransformBytes(data, static_cast<int32_t>(offset + at), static_cast<int32_t>(n));
            else
                h->TransformUntyped(data.data() + offset + at, static_cast<int64_t>(n));
            at += n;
        }
        ASSERT_EQ(h->TransformFinal()->GetBytes(), AOracle(data.data() + offset, length))
            << h->GetName() << " length " << length << " offset " << offset << " round " << round;
    }
}

/// Both checks against one oracle.
inline void ExpectMatchesOracle(const TCreate& ACreate, const TOracle& AOracle, uint32_t ASeed)
{
    ExpectEveryLengthMatches(ACreate, AOracle);
    ExpectRandomSplitsMatch(ACreate, AOracle, ASeed);
}

/// A clone taken after AAt bytes, fed the rest, gives the whole message's
/// digest; feeding the source afterwards does not move the clone.
inline void ExpectCloneContinues(const TCreate& ACreate, size_t ALength, size_t AAt)
{
    const TBytes msg = testutil::Mod251(ALength);
    const std::string expected = ACreate()->ComputeBytes(msg)->ToString();
    IHashPtr source = ACreate();
    source->Initialize();
    source->TransformBytes(msg, 0, static_cast<int32_t>(AAt));
    IHashPtr copy = source->Clone();
    EXPECT_EQ(copy->GetName(), source->GetName());
    source->TransformBytes(msg, static_cast<int32_t>(AAt), static_cast<int32_t>(ALength - AAt));
    source->TransformBytes(msg, 0, 5); // the source goes astray
    copy->TransformBytes(msg, static_cast<int32_t>(AAt), static_cast<int32_t>(ALength - AAt));
    EXPECT_EQ(copy->TransformFinal()->ToString(), expected) << copy->GetName() << " cloned at " << AAt;
}

} // namespace digestchecks
