#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <random>

namespace {
const std::string kR = "\xEF\xBF\xBD"; // U+FFFD
}

TEST(Utf8Text, ValidTextPassesUnchanged)
{
    const char* const kValid[] = {
        "", "plain ASCII", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xED\x9F\xBF", // U+D7FF
        "\xEE\x80\x80",                                                                         // U+E000
        "\xF4\x8F\xBF\xBF",                                                                     // U+10FFFF
        "\xC2\x80",                                                                             // U+0080
    };
    for (const char* text : kValid) {
        EXPECT_TRUE(IsValidUtf8(text)) << text;
        EXPECT_EQ(ValidUtf8(text), text);
    }
}

TEST(Utf8Text, EachMaximalInvalidPartBecomesOneReplacement)
{
    struct {
        const char* Input;
        std::string Expected;
    } const kCases[] = {
        {"bad\xFFname", "bad" + kR + "name"},           // a byte that never starts a sequence
        {"\xC3", kR},                                    // cut off at the end
        {"\xE2\x82", kR},                                // two of three bytes
        {"\xE2\x82x", kR + "x"},
        {"\xF0\x9F\x98", kR},
        {"\xC0\xAF", kR + kR},                           // overlong '/': two parts
        {"\xE0\x80\xAF", kR + kR + kR},                  // overlong
        {"\xED\xA0\x80", kR + kR + kR},                  // surrogate U+D800
        {"\xF4\x90\x80\x80", kR + kR + kR + kR},         // beyond U+10FFFF
        {"\xF5\x80", kR + kR},
        {"\x80\xBF", kR + kR},                           // lone continuation bytes
        {"caf\xE9 cr\xE8me", "caf" + kR + " cr" + kR + "me"}, // Latin-1 text
        {"\xE2\x82\xAC\xE2\x82", "\xE2\x82\xAC" + kR},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Input);
        EXPECT_FALSE(IsValidUtf8(c.Input));
        EXPECT_EQ(ValidUtf8(c.Input), c.Expected);
    }
}

TEST(Utf8Text, RandomBytesAlwaysComeOutValid)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(rng() % 40, '\0');
        for (char& c : bytes) c = static_cast<char>(rng() % 4 == 0 ? rng() % 128 : 0x80 + rng() % 128);
        const std::string text = ValidUtf8(bytes);
        EXPECT_TRUE(IsValidUtf8(text));
        // Nothing but the replacements changes: the ASCII bytes stay in order.
        std::string asciiIn, asciiOut;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) < 0x80) asciiIn += c;
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x80) asciiOut += c;
        EXPECT_EQ(asciiIn, asciiOut);
    }
}

TEST(Utf8Text, Latin1)
{
    EXPECT_EQ(Latin1ToUtf8("abc"), "abc");
    EXPECT_EQ(Latin1ToUtf8("\xD6" "ffnen \xDF\xFF\x80"), "\xC3\x96" "ffnen \xC3\x9F\xC3\xBF\xC2\x80");
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_TRUE(IsValidUtf8(Latin1ToUtf8(all)));
    EXPECT_EQ(Latin1ToUtf8(all).size(), 128u + 2 * 128u);
}
