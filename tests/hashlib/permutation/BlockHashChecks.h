#pragma once
// Helpers of the Grindahl, Panama and RadioGatun tests.
#include "core/HlpIHash.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace testutil {

/// Digest of ALength bytes of AData from AOffset, fed in random pieces
/// (mostly small, sometimes many blocks) through both byte roads.
inline std::string DigestInRandomPieces(HashLib::IHash& AHash, const TBytes& AData, size_t AOffset, size_t ALength,
                                        std::mt19937& ARng)
{
    AHash.Initialize();
    size_t at = 0;
    while (at < ALength) {
        const size_t piece = (ARng() % 4 == 0) ? ARng() % 400 : ARng() % 40;
        const size_t n = std::min(piece, ALength - at);
        if (ARng() % 2)
            AHash.TransformBytes(AData, static_cast<int32_t>(AOffset + at), static_cast<int32_t>(n));
        else
            AHash.TransformUntyped(AData.data() + AOffset + at, static_cast<int64_t>(n));
        at += n;
    }
    return Lower(AHash.TransformFinal()->ToString());
}

/// Random bytes from a fixed seed.
inline TBytes RandomBytes(size_t ALength, uint32_t ASeed)
{
    std::mt19937 rng(ASeed);
    TBytes b(ALength);
    for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

/// Name, sizes and kinds of a cryptographic block algorithm.
inline void ExpectCryptoBlockHash(const HashLib::IHashPtr& AHash, const std::string& AName, int32_t AHashSize,
                                  int32_t ABlockSize)
{
    EXPECT_EQ(AHash->GetName(), AName);
    EXPECT_EQ(AHash->GetHashSize(), AHashSize) << AName;
    EXPECT_EQ(AHash->GetBlockSize(), ABlockSize) << AName;
    EXPECT_NE(dynamic_cast<HashLib::IHashAlgorithm*>(AHash.get()), nullptr) << AName;
    EXPECT_NE(dynamic_cast<HashLib::ICryptoNotBuildIn*>(AHash.get()), nullptr) << AName;
    EXPECT_NE(dynamic_cast<HashLib::IBlockHash*>(AHash.get()), nullptr) << AName;
}

} // namespace testutil
