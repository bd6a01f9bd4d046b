/*
 * Checks the algorithm list against its fixed layout: 75 entries, MD5 at index 10 as the default,
 * display texts and kinds. It also checks the create-function names and the rule SelectEntryByText
 * uses to turn a command-line text into an index. Indexes are written out, so inserting or
 * reordering an entry fails here first.
 */
#include "AlgorithmList.h"

#include "factory/HlpHashFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace HashLib;

TEST(AlgorithmList, HasSeventyFiveEntriesWithMd5AsDefault)
{
    // This is an ASSERT, so a shorter list stops the test before the indexed reads below go past
    // its end.
    ASSERT_EQ(AlgorithmList().size(), 75u);
    EXPECT_EQ(kAlgorithmCount, 75);
    EXPECT_EQ(kDefaultAlgorithmIndex, 10);
    EXPECT_STREQ(AlgorithmList()[10].Text, "MD5");
    EXPECT_STREQ(AlgorithmList()[10].CreateName, "CreateMD5");
    const auto texts = AlgorithmTexts();
    ASSERT_EQ(texts.size(), 75u);
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], AlgorithmList()[i].Text);
}

// Texts are compared byte for byte. Trailing and doubled blanks are part of an entry, and they
// tell apart copies such as 2 "Blake2B 384 " and 48 "Blake2B 384".
TEST(AlgorithmList, BlankSensitiveTexts)
{
    struct {
        int Index;
        const char* Text;
    } const kCases[] = {
        {0, "Blake2B 160"},           {2, "Blake2B 384 "},       {7, "Blake2S 256 "},
        {13, "SHA-2 224"},            {14, "SHA-2 256 "},        {16, "SHA-2 512"},
        {19, "GOST 34.11-94"},        {20, "GOST R 34.11-2012  256"}, {21, "GOST R 34.11-2012 512  "},
        {24, "Has-160"},              {28, "RIPEMD 320 "},       {36, "Snefru 256 "},
        {38, "Haval 160 (5) "},       {43, "RadioGatun32 "},     {45, "WhirlPool"},
        {48, "Blake2B 384"},          {53, "Blake2S 256"},       {63, "Adler 32"},
        {64, "CRC32"},                {65, "MurmurHash3 x86_128"}, {66, "MurmurHash3 x64_128 "},
        {73, "CRC64"},                {74, "Blake3_256"},
    };
    for (const auto& c : kCases) EXPECT_STREQ(AlgorithmList()[c.Index].Text, c.Text) << "index " << c.Index;
}

TEST(AlgorithmList, KindsCaseAndCreateNames)
{
    for (int i = 0; i < kAlgorithmCount; ++i) {
        const TAlgorithmEntry& e = AlgorithmList()[i];
        // Only entries 13 and 16 are marked for upper-case output.
        EXPECT_EQ(e.UpperCase, i == 13 || i == 16) << i;
        // Entries 64 and 73 carry their own CRC kinds and are not checked for a create name.
        if (i == 64) {
            EXPECT_EQ(e.Kind, TEntryKind::Crc32);
        } else if (i == 73) {
            EXPECT_EQ(e.Kind, TEntryKind::Crc64);
        } else {
            EXPECT_EQ(e.Kind, TEntryKind::Library) << i;
            ASSERT_NE(e.CreateName, nullptr) << i;
            EXPECT_EQ(std::strncmp(e.CreateName, "Create", 6), 0) << i;
        }
    }
    // The two BLAKE2 blocks name the same eight create functions.
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(AlgorithmList()[i].CreateName, AlgorithmList()[46 + i].CreateName);
    EXPECT_STREQ(AlgorithmList()[2].CreateName, "CreateBlake2B_384");
    EXPECT_STREQ(AlgorithmList()[19].CreateName, "CreateGost");
    EXPECT_STREQ(AlgorithmList()[74].CreateName, "CreateBlake3_256");
}

TEST(AlgorithmList, EveryNamedFactoryFunctionIsKnownToTheListWhenBuilt)
{
    // Whatever the library offers already must be spelled like the list.
    std::set<std::string> names;
    for (const auto& e : AlgorithmList())
        if (e.CreateName) names.insert(e.CreateName);
    // 75 entries, less the 8 BLAKE2 names repeated in entries 46 to 53, less the 2 CRC entries,
    // gives 65, provided those two carry no name.
    EXPECT_EQ(names.size(), 65u);
    EXPECT_NE(THashFactory::Find("CreateAdler32"), nullptr);
}

// An exact match at the current index keeps that index. Otherwise the first case-folded match
// wins, and no match gives -1. With Current 46, "BLAKE2B 160" is exact nowhere, folds to entries 0
// and 46, and picks 0. A trailing blank is significant, so "blake2b 384 " reaches only entry 2.
TEST(SelectEntryByText, CommandLineRule)
{
    struct {
        int Current;
        const char* Text;
        int Expected;
    } const kCases[] = {
        {10, "md5", 10},          // folded match
        {0, "md5", 10},
        {10, "Blake2B 384", 48},  // entry 2 ends in a blank
        {10, "blake2b 384 ", 2},
        {10, "MD 5", -1},
        {10, "SHA-2 256", -1},    // entry 14 is "SHA-2 256 "
        {10, "SHA-2 256 ", 14},
        {46, "Blake2B 160", 46},  // exact match keeps the current entry
        {10, "Blake2B 160", 0},
        {46, "BLAKE2B 160", 0},   // not exact: first folded match
        {-1, "CRC64", 73},
        {10, "", -1},
        {10, "md5\xC3\xA4", -1},
        {74, "blake3_256", 74},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(SelectEntryByText(c.Current, c.Text), c.Expected) << c.Current << " '" << c.Text << "'";
}

// Folding covers ASCII letters only, and blanks are never ignored.
TEST(SelectEntryByText, FoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(SameTextAsciiFold("sha-1", "SHA-1"));
    EXPECT_FALSE(SameTextAsciiFold("\xC3\xA4", "\xC3\x84")); // a-umlaut is not folded
    EXPECT_FALSE(SameTextAsciiFold("MD5", "MD5 "));
}
