// HAS-160: the test vectors of the standard (TTAS.KO-12.0011/R2), and
// librhash as an independent oracle.
#include "md/HlpHAS160.h"
#include "DigestChecks.h"

#include <rhash.h>

using namespace HashLib;
using namespace digestchecks;

namespace {

// The factory handed to the shared checks, which call it each time they need a new object.
IHashPtr CreateHAS160() { return std::make_shared<THAS160>(); }

// Oracle for the shared checks. The function-local static runs rhash_library_init once, on the
// first call, before any rhash_msg. The 20-byte buffer matches the HAS-160 digest size checked
// below.
TBytes RhashHAS160(const uint8_t* AData, size_t ALength)
{
    static const bool initialised = (rhash_library_init(), true);
    (void)initialised;
    TBytes out(20);
    rhash_msg(RHASH_HAS160, AData, ALength, out.data());
    return out;
}

} // namespace

TEST(HAS160, StandardTestVectors)
{
    ExpectKnownAnswers(&CreateHAS160,
                       {
                           {"", "307964ef34151d37c8047adec7ab50f4ff89762d"},
                           {"a", "4872bcbc4cd0f0a9dc7c2f7045e5b43b6c830db8"},
                           {"abc", "975e810488cf2a3d49838478124afce4b1c78804"},
                           {"message digest", "2338dbc8638d31225f73086246ba529f96710bc6"},
                           {kAlphabet, "596185c9ab6703d0d0dbb98702bc0f5729cd1d3c"},
                           {kAlnum, "cb5d7efbca2f02e0fb7167cabb123af5795764e5"},
                           {kDigits80, "07f05c8c0773c55ca3a5a695ce6aca4c438911b5"},
                           {kMillionA, "d6ad6f0608b878da9b87999c2525cc84f4c9f18d"},
                       },
                       "TTAS.KO-12.0011/R2 test vectors");
}

// Seed 160 fixes the random lengths, offsets and splits, so a failing round repeats on every run.
TEST(HAS160, MatchesRhash) { ExpectMatchesOracle(&CreateHAS160, &RhashHAS160, 160); }

TEST(HAS160, ShapeAndClone)
{
    THAS160 h;
    EXPECT_EQ(h.GetName(), "THAS160");
    EXPECT_EQ(h.GetBlockSize(), 64);
    EXPECT_EQ(h.GetHashSize(), 20);
    EXPECT_NE(dynamic_cast<ICryptoNotBuildIn*>(&h), nullptr);
    // Clone points at an empty state, inside the first 64-byte block, exactly on the block
    // boundary and inside the second block.
    for (size_t at : {0, 55, 64, 70}) ExpectCloneContinues(&CreateHAS160, 200, at);
}
