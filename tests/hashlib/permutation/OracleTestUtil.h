#pragma once
// Helpers of the permutation-family tests: independent implementations as
// oracles, fed the same random messages in random pieces.
#include "core/HlpIHash.h"
#include "core/HlpHashResult.h"
#include "TestUtil.h"

#include <botan/hash.h>
#include <gtest/gtest.h>
#include <rhash.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>

namespace permtest {

using HashLib::TBytes;
using TOracle = std::function<TBytes(const TBytes&)>;

inline TOracle RhashOracle(unsigned AHashId)
{
    static const bool initialised = (rhash_library_init(), true);
    (void)initialised;
    return [AHashId](const TBytes& AData) {
        TBytes out(static_cast<size_t>(rhash_get_digest_size(AHashId)));
        rhash_msg(AHashId, AData.data(), AData.size(), out.data());
        return out;
    };
}

inline TOracle BotanOracle(const std::string& AName)
{
    std::shared_ptr<Botan::HashFunction> hash(Botan::HashFunction::create_or_throw(AName));
    return [hash](const TBytes& AData) {
        Botan::secure_vector<uint8_t> d = hash->process(AData.data(), AData.size());
        return TBytes(d.begin(), d.end());
    };
}

/// A published known answer: AMessage repeated ARepeat times.
struct TKnownAnswer {
    std::string Message;
    size_t Repeat;
    const char* Digest; // lower-case hexadecimal, in our byte order
};

inline void ExpectKnownAnswers(HashLib::IHashPtr (*ACreate)(), std::initializer_list<TKnownAnswer> ACases)
{
    for (const TKnownAnswer& c : ACases) {
        std::string text;
        for (size_t i = 0; i < c.Repeat; ++i) text += c.Message;
        EXPECT_EQ(testutil::Lower(ACreate()->ComputeBytes(testutil::Bytes(text))->ToString()), c.Digest)
            << c.Repeat << " x \"" << c.Message << "\"";
    }
}

inline TBytes Reversed(TBytes AData)
{
    std::reverse(AData.begin(), AData.end());
    return AData;
}

/// AData fed to AHash in one to four pieces of random sizes.
inline std::string DigestInPieces(HashLib::IHash& AHash, const TBytes& AData, std::mt19937& ARandom)
{
    AHash.Initialize();
    const int pieces = std::uniform_int_distribution<int>(1, 4)(ARandom);
    size_t at = 0;
    for (int p = 1; p < pieces; ++p) {
        const size_t n = std::uniform_int_distribution<size_t>(0, AData.size() - at)(ARandom);
        AHash.TransformBytes(AData, static_cast<int32_t>(at), static_cast<int32_t>(n));
        at += n;
    }
    AHash.TransformBytes(AData, static_cast<int32_t>(at), static_cast<int32_t>(AData.size() - at));
    return AHash.TransformFinal()->ToString();
}

/// ACount random messages of 0..AMaxLength bytes, each split at random,
/// against the oracle (whose digest is in our byte order).
inline void ExpectOracleAgrees(const HashLib::IHashPtr& AHash, const TOracle& AOracle, uint32_t ASeed, int ACount,
                               size_t AMaxLength)
{
    std::mt19937 random(ASeed);
    for (int n = 0; n < ACount; ++n) {
        const size_t length = std::uniform_int_distribution<size_t>(0, AMaxLength)(random);
        TBytes msg(length);
        for (uint8_t& b : msg) b = static_cast<uint8_t>(random());
        const std::string expected = testutil::Hex(AOracle(msg));
        ASSERT_EQ(testutil::Lower(DigestInPieces(*AHash, msg, random)), expected)
            << AHash->GetName() << ", length " << length << ", seed " << ASeed << ", message " << n;
    }
}

/// Lengths from AFrom to ATo, each in one call and byte by byte.
inline void ExpectOracleAgreesOnLengths(const HashLib::IHashPtr& AHash, const TOracle& AOracle, size_t AFrom,
                                        size_t ATo)
{
    for (size_t length = AFrom; length <= ATo; ++length) {
        const TBytes msg = testutil::Mod251(length);
        const std::string expected = testutil::Hex(AOracle(msg));
        ASSERT_EQ(testutil::Lower(AHash->ComputeBytes(msg)->ToString()), expected)
            << AHash->GetName() << ", length " << length;
        AHash->Initialize();
        for (size_t i = 0; i < length; ++i) AHash->TransformBytes(msg, static_cast<int32_t>(i), 1);
        ASSERT_EQ(testutil::Lower(AHash->TransformFinal()->ToString()), expected)
            << AHash->GetName() << ", length " << length << " byte by byte";
    }
}

} // namespace permtest
