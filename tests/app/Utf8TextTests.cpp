#include "Utf8Text.h"
#include "../Recode.h"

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

TEST(Utf8Text, Windows1252AgainstIconv)
{
    // Every byte: iconv knows the 27 printable characters at 0x80-0x9F; the
    // five it leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) stay the Latin-1
    // control of their code.
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const std::string byte(1, static_cast<char>(c));
        const bool unassigned = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        EXPECT_EQ(Windows1252ToUtf8(byte), Recode(byte, "UTF-8", unassigned ? "ISO-8859-1" : "WINDOWS-1252"));
    }
    EXPECT_EQ(Windows1252ToUtf8("\x84Vergleichen\x93 5 \x80"),
              "\xE2\x80\x9EVergleichen\xE2\x80\x9C 5 \xE2\x82\xAC");
}

TEST(Utf8Text, TextOfBytesKeepsUtf8AndDecodesTheRest)
{
    EXPECT_EQ(TextOfBytes("&\xC3\x96" "ffnen"), "&\xC3\x96" "ffnen");
    EXPECT_EQ(TextOfBytes("&\xD6" "ffnen"), "&\xC3\x96" "ffnen");
    EXPECT_EQ(TextOfBytes("\xE2\x82\xAC \x80"), "\xC3\xA2\xE2\x80\x9A\xC2\xAC \xE2\x82\xAC"); // mixed: all 1252
    EXPECT_EQ(TextOfBytes(""), "");
}

TEST(Utf8Text, Utf16BothWaysAgainstIconv)
{
    // ASCII, Latin-1, the BMP's top and a pair of surrogates (U+1F600).
    const std::string text = "\xEF\xBB\xBF[MAIN]\r\nOpen=&\xC3\x96" "ffnen \xE2\x82\xAC \xEF\xBF\xBF \xF0\x9F\x98\x80\r\n";
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        const std::string utf16 = Recode(text, big ? "UTF-16BE" : "UTF-16LE");
        bool wellFormed = false;
        EXPECT_EQ(Utf16ToUtf8(utf16, big, wellFormed), text);
        EXPECT_TRUE(wellFormed);
        EXPECT_EQ(Utf8ToUtf16(text, big), utf16);
    }
}

TEST(Utf8Text, Utf16ThatIsNotWellFormed)
{
    struct {
        std::string Bytes; // little-endian
        std::string Text;
    } const kCases[] = {
        {std::string("a\0\x00\xD8", 4), "a" + kR},             // a high surrogate at the end
        {std::string("\x00\xDC" "b\0", 4), kR + "b"},          // a low one alone
        {std::string("\x00\xD8\x00\xD8\x00\xDC", 6), kR + "\xF0\x90\x80\x80"},
        {std::string("a\0b", 3), "a" + kR},                    // an odd last byte
    };
    for (const auto& c : kCases) {
        bool wellFormed = true;
        EXPECT_EQ(Utf16ToUtf8(c.Bytes, false, wellFormed), c.Text);
        EXPECT_FALSE(wellFormed);
    }
}
