// Text encodings: decoding replaces each ill-formed unit or sequence by one
// U+FFFD and stays in step, stateful encodings end in their initial state,
// and a character an encoding lacks is an error, never dropped.
#include "core/HlpConverters.h"
#include "core/HlpEncoding.h"
#include "core/HlpHashLibException.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// U+FFFD as UTF-8 bytes. Every expected decoding below is UTF-8 text, so each replacement shows as
// these three bytes.
const std::string kFFFD = "\xEF\xBF\xBD";

// Encodes one code point by its length class, without checking it. Callers pass scalar values
// below 0x110000 and surrogate values never reach it. Example: 0xE9 gives 0xC0|(0xE9>>6) = 0xC3,
// then 0x80|(0xE9&0x3F) = 0xA9.
std::string Utf8(char32_t ACode)
{
    std::string s;
    if (ACode < 0x80) {
        s += static_cast<char>(ACode);
    } else if (ACode < 0x800) {
        s += static_cast<char>(0xC0 | ACode >> 6);
        s += static_cast<char>(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
        s += static_cast<char>(0xE0 | ACode >> 12);
        s += static_cast<char>(0x80 | (ACode >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (ACode & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | ACode >> 18);
        s += static_cast<char>(0x80 | (ACode >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (ACode >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (ACode & 0x3F));
    }
    return s;
}

// Writes one 16-bit unit below 0x10000, otherwise a surrogate pair, in the byte order the flag
// asks for. Example: 0x1F600 − 0x10000 = 0xF600, so the pair is 0xD800+0x3D = 0xD83D and
// 0xDC00+0x200 = 0xDE00. A surrogate value passed in takes the one-unit branch, which is how the
// tests build lone surrogates.
void AppendUtf16(TBytes& AOut, char32_t ACode, bool ABigEndian)
{
    auto unit = [&](uint32_t AUnit) {
        // The uint8_t cast keeps the low eight bits, so each call pushes exactly two bytes.
        AOut.push_back(static_cast<uint8_t>(ABigEndian ? AUnit >> 8 : AUnit));
        AOut.push_back(static_cast<uint8_t>(ABigEndian ? AUnit : AUnit >> 8));
    };
    if (ACode < 0x10000) {
        unit(ACode);
    } else {
        unit(0xD800 + ((ACode - 0x10000) >> 10));
        unit(0xDC00 + ((ACode - 0x10000) & 0x3FF));
    }
}

// A random Unicode scalar value, from every plane and length class.
char32_t RandomScalar(std::mt19937& ARandom)
{
    // The length class is drawn first, so one-byte and four-byte characters come equally often
    // even though the planes differ so much in size.
    static const char32_t limits[] = {0x80, 0x800, 0x10000, 0x110000};
    const char32_t limit = limits[ARandom() % 4];
    while (true) {
        // Only the surrogate range is rejected. The 0x80 and 0x800 classes never hit it, and the
        // others do only rarely, so the loop ends quickly.
        const char32_t c = static_cast<char32_t>(ARandom() % limit);
        if (c < 0xD800 || c > 0xDFFF) return c;
    }
}

// glibc's converter, for well-formed input an independent one.
TBytes Iconv(const std::string& ATo, const std::string& AFrom, const std::string& AInput)
{
    iconv_t cd = iconv_open(ATo.c_str(), AFrom.c_str());
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // The conversions used here give at most two output bytes per UTF-8 byte. Four per byte plus
    // 16 leaves room for that and for any closing sequence.
    TBytes out(AInput.size() * 4 + 16);
    char* in = const_cast<char*>(AInput.data());
    size_t inLeft = AInput.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &dst, &dstLeft), static_cast<size_t>(-1));
    // A call with no input flushes the converter, writing whatever ends its shift state.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    iconv_close(cd);
    // dstLeft is the unused tail, so the buffer shrinks to exactly the bytes written.
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

TEST(Encoding, IllFormedInputDecodesToOneReplacementPerSequence)
{
    struct TCase {
        const char* Encoding;
        TBytes Input;
        std::string Text;
        const char* What;
    };
    // Tracing the table 3-8 row: F1 80 80 is one cut-short sequence, E1 80 is another and C2 is a
    // third, since 62 cannot continue it. The lone 80 before "c" is one more. The 80 and BF before
    // "d" are separate, since neither can start a character. That gives six replacements in all.
    const TCase cases[] = {
        {"UTF-16LE", {0x00, 0xD8, 0x41, 0x00, 0x42, 0x00}, kFFFD + "AB", "high surrogate without its pair"},
        {"UTF-16LE", {0x00, 0xDC, 0x41, 0x00, 0x42, 0x00}, kFFFD + "AB", "lone low surrogate"},
        {"UTF-16LE", {0x00, 0xDC, 0x00, 0xD8}, kFFFD + kFFFD, "low then high"},
        {"UTF-16LE", {0x00, 0xD8, 0x00, 0xD8, 0x00, 0xDC}, kFFFD + Utf8(0x10000), "high, then a pair"},
        {"UTF-16LE", {0x3D, 0xD8, 0x00, 0xDE}, Utf8(0x1F600), "a pair"},
        {"UTF-16LE", {0x41, 0x00, 0x00, 0xD8}, "A" + kFFFD, "high surrogate at the end"},
        {"UTF-16LE", {0x41, 0x00, 0x42}, "A" + kFFFD, "odd last byte"},
        {"UTF-16BE", {0xD8, 0x00, 0x00, 0x41, 0x00, 0x42}, kFFFD + "AB", "high surrogate without its pair"},
        {"UTF-16BE", {0xDC, 0x00, 0x00, 0x41}, kFFFD + "A", "lone low surrogate"},
        {"UTF-16BE", {0xD8, 0x3D, 0xDE, 0x00}, Utf8(0x1F600), "a pair"},
        // The Unicode Standard, chapter 3, table 3-8 (U+FFFD for maximal subparts).
        {"UTF-8",
         {0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64},
         "a" + kFFFD + kFFFD + kFFFD + "b" + kFFFD + "c" + kFFFD + kFFFD + "d",
         "Unicode table 3-8"},
        {"UTF-8", {0xC0, 0xAF, 0x41}, kFFFD + kFFFD + "A", "overlong two-byte form"},
        {"UTF-8", {0xE0, 0x80, 0xAF}, kFFFD + kFFFD + kFFFD, "overlong three-byte form"},
        {"UTF-8", {0xED, 0xA0, 0x80, 0x41}, kFFFD + kFFFD + kFFFD + "A", "encoded surrogate"},
        {"UTF-8", {0xF4, 0x90, 0x80, 0x80}, kFFFD + kFFFD + kFFFD + kFFFD, "beyond U+10FFFF"},
        {"UTF-8", {0xF8, 0x88, 0x80, 0x80, 0x80}, kFFFD + kFFFD + kFFFD + kFFFD + kFFFD, "five-byte form"},
        {"UTF-8", {0xE2, 0x82, 0x41}, kFFFD + "A", "cut short, then a character"},
        {"UTF-8", {0x41, 0xF0, 0x9F, 0x98}, "A" + kFFFD, "cut short at the end"},
        {"UTF-8", {0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}, kFFFD + Utf8(0x1F600), "well-formed"},
        // Through iconv: the step is the encoding's code unit.
        {"UTF-16", {0xFF, 0xFE, 0x00, 0xD8, 0x41, 0x00, 0x42, 0x00}, kFFFD + "AB", "byte order mark, then LE"},
        {"UCS-2BE", {0xD8, 0x00, 0x00, 0x41}, kFFFD + "A", "surrogate in UCS-2"},
        {"UTF-32LE", {0x00, 0x00, 0x11, 0x00, 0x41, 0x00, 0x00, 0x00}, kFFFD + "A", "beyond U+10FFFF"},
        {"ASCII", {0x41, 0x80, 0x42}, "A" + kFFFD + "B", "byte above 7 bits"},
    };
    // Each encoding is looked up by name, so a name that resolves through iconv is checked by the
    // same loop.
    for (const TCase& c : cases)
        EXPECT_EQ(TEncoding(c.Encoding).GetString(c.Input), c.Text) << c.Encoding << ": " << c.What;
    // The converter entry point, given the shared UTF-16LE instance, must replace in the same way.
    EXPECT_EQ(TConverters::ConvertBytesToString({0x00, 0xD8, 0x41, 0x00}, TEncoding::UTF16LE()), kFFFD + "A");
}

// Random mixtures of characters and ill-formed pieces: every character
// after an ill-formed piece is still decoded, each piece gives one U+FFFD.
TEST(Encoding, DecodingStaysInStepOnRandomInput)
{
    // A fixed seed makes a failing round repeat exactly.
    std::mt19937 random(20240610);
    // UTF-8 pieces that end where they stand: a lone continuation byte, a
    // byte that never starts a character, sequences cut short (these only
    // before a character or the end, which cannot continue them).
    const std::vector<TBytes> alone = {{0x80}, {0xBF}, {0xC0}, {0xC1}, {0xF5}, {0xFF}, {0xED, 0xA0}};
    // Each piece is a proper prefix of a valid sequence. It yields one U+FFFD only when the next
    // byte cannot continue it.
    const std::vector<TBytes> cut = {{0xC3}, {0xE2, 0x82}, {0xE1}, {0xF0, 0x9F, 0x98}, {0xF4, 0x8F}};
    for (int round = 0; round < 1000; ++round) {
        TBytes input;
        std::string expected;
        const int pieces = static_cast<int>(random() % 20);
        bool cutLast = false;
        for (int p = 0; p < pieces; ++p) {
            // After a cut piece, a character is forced. A lone piece such as 0x80 or another cut
            // piece could extend the cut sequence into one the expectation does not count. Kind 3
            // also falls to a character, so characters make up about half the pieces.
            const unsigned kind = cutLast ? 2 : random() % 4;
            if (kind == 0) {
                const TBytes& piece = alone[random() % alone.size()];
                input.insert(input.end(), piece.begin(), piece.end());
                // 0xED 0xA0 is two pieces: 0xA0 cannot follow 0xED.
                for (size_t i = 0; i < piece.size(); ++i) expected += kFFFD;
                cutLast = false;
            } else if (kind == 1) {
                const TBytes& piece = cut[random() % cut.size()];
                input.insert(input.end(), piece.begin(), piece.end());
                expected += kFFFD;
                cutLast = true;
            } else {
                const std::string c = Utf8(RandomScalar(random));
                input.insert(input.end(), c.begin(), c.end());
                expected += c;
                cutLast = false;
            }
        }
        // ASSERT stops at the first failing round, so the message names the round to replay.
        ASSERT_EQ(TEncoding::UTF8()->GetString(input), expected) << "UTF-8 round " << round;
    }

    for (const bool big : {false, true}) {
        for (int round = 0; round < 1000; ++round) {
            TBytes input;
            std::string expected;
            const int pieces = static_cast<int>(random() % 20);
            bool loneHighLast = false;
            for (int p = 0; p < pieces; ++p) {
                // A low surrogate right after a lone high one would form a pair. A kind-1 draw in
                // that spot becomes a character instead. A random scalar is never a surrogate, and
                // one above 0xFFFF starts with its own high unit, which pairs with its own low
                // one.
                const unsigned kind = random() % 4;
                if (kind == 0) { // a lone high surrogate: a character follows, never a low one
                    AppendUtf16(input, 0xD800 + random() % 0x400, big);
                    expected += kFFFD;
                    loneHighLast = true;
                } else if (kind == 1 && !loneHighLast) {
                    AppendUtf16(input, 0xDC00 + random() % 0x400, big);
                    expected += kFFFD;
                } else {
                    const char32_t c = RandomScalar(random);
                    AppendUtf16(input, c, big);
                    expected += Utf8(c);
                    loneHighLast = false;
                }
            }
            // A quarter of the rounds end with an odd byte, which must decode to one U+FFFD as the
            // "odd last byte" case does.
            if (random() % 4 == 0) {
                input.push_back(0x41);
                expected += kFFFD;
            }
            ASSERT_EQ((big ? TEncoding::UTF16BE() : TEncoding::UTF16LE())->GetString(input), expected)
                << (big ? "UTF-16BE" : "UTF-16LE") << " round " << round;
        }
    }
}

TEST(Encoding, WellFormedTextMatchesIconv)
{
    std::mt19937 random(77);
    // Only well-formed text is compared here, so iconv serves as an independent reference.
    for (int round = 0; round < 500; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) text += Utf8(RandomScalar(random));
        for (const char* name : {"UTF-8", "UTF-16LE", "UTF-16BE"}) {
            const TEncoding encoding(name);
            const TBytes bytes = encoding.GetBytes(text);
            // glibc's endian-named UTF-16 forms write no byte order mark, so the bytes must match
            // exactly.
            ASSERT_EQ(bytes, Iconv(name, "UTF-8", text)) << name << " round " << round;
            // The decode must also give back the original text unchanged.
            ASSERT_EQ(encoding.GetString(bytes), text) << name << " round " << round;
        }
    }
}

TEST(Encoding, EncodingWritesTheFinalShiftSequence)
{
    struct TCase {
        const char* Encoding;
        std::string Text;
        TBytes Bytes;
    };
    // ISO-2022-JP switches into JIS X 0208 with ESC $ B and must close with ESC ( B. UTF-7 must
    // end its base64 run with '-'. Text that never leaves the initial state, "abc" or empty, gets
    // no closing bytes.
    const TCase cases[] = {
        {"UTF-7", "a\xC3\xA9", Bytes("a+AOk-")},
        {"UTF-7", "\xC3\xA9", Bytes("+AOk-")},
        {"UTF-7", "abc", Bytes("abc")},
        {"ISO-2022-JP", "\xE3\x81\x82", {0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42}},
        {"ISO-2022-JP", "a\xE3\x81\x82", {0x61, 0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42}},
        {"ISO-2022-JP", "", {}},
    };
    // Each case runs both ways: encoding gives the closed bytes, and those bytes decode back to
    // the text.
    for (const TCase& c : cases) {
        const TEncoding encoding(c.Encoding);
        EXPECT_EQ(encoding.GetBytes(c.Text), c.Bytes) << c.Encoding << " \"" << c.Text << "\"";
        EXPECT_EQ(encoding.GetString(c.Bytes), c.Text) << c.Encoding << " back";
    }
    // The digest is that of the closed form.
    auto md5 = THashFactory::Find("CreateMD5")();
    const TEncoding utf7("UTF-7");
    // ComputeString encodes through UTF-7 first, so its digest must be that of the closed bytes.
    EXPECT_EQ(md5->ComputeString("a\xC3\xA9", &utf7)->ToString(), md5->ComputeBytes(Bytes("a+AOk-"))->ToString());
}

// Ill-formed text to encode: each ill-formed sequence stands for U+FFFD.
TEST(Encoding, IllFormedTextEncodesTheReplacement)
{
    // The literal is split so that "b" is not read as part of the \xFF escape.
    EXPECT_EQ(TEncoding::UTF8()->GetBytes("a\xFF" "b"), (TBytes{0x61, 0xEF, 0xBF, 0xBD, 0x62}));
    // The cut-short E2 82 becomes one U+FFFD. The encoded surrogate ED A0 80 becomes three, one
    // per byte, as decoding does.
    EXPECT_EQ(TEncoding::UTF8()->GetBytes("\xE2\x82" "b\xED\xA0\x80"),
              (TBytes{0xEF, 0xBF, 0xBD, 0x62, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}));
    // U+FFFD in little-endian UTF-16 is FD FF.
    EXPECT_EQ(TEncoding::UTF16LE()->GetBytes("a\xE2\x82" "b"), (TBytes{0x61, 0x00, 0xFD, 0xFF, 0x62, 0x00}));
    // A C3 cut off at the end still gives one replacement, after the emoji's surrogate pair.
    EXPECT_EQ(TEncoding::UTF16BE()->GetBytes("\xF0\x9F\x98\x80\xC3"), (TBytes{0xD8, 0x3D, 0xDE, 0x00, 0xFF, 0xFD}));
    // UTF-32BE writes the replacement as four bytes, high byte first.
    EXPECT_EQ(TEncoding("UTF-32BE").GetBytes("\x80" "A"), (TBytes{0, 0, 0xFF, 0xFD, 0, 0, 0, 0x41}));
}

// A character the target cannot represent raises an error: dropping it or
// putting "?" in its place would give "a€b" the digest of another text.
TEST(Encoding, UnrepresentableCharacterIsAnError)
{
    struct TCase {
        const char* Encoding;
        std::string Text;
        std::string Message;
    };
    // The message gives the code point in U+ form with at least four hex digits. The last case has
    // its own message: the text is ill-formed and the target also lacks U+FFFD.
    const TCase cases[] = {
        {"ISO-8859-1", "a\xE2\x82\xAC" "b", "Character U+20AC cannot be represented in ISO-8859-1"},
        {"ASCII", "caf\xC3\xA9", "Character U+00E9 cannot be represented in ASCII"},
        {"ISO-8859-1", "\xF0\x9F\x98\x80", "Character U+1F600 cannot be represented in ISO-8859-1"},
        {"ISO-2022-JP", "a\xC3\xA9", "Character U+00E9 cannot be represented in ISO-2022-JP"},
        {"ISO-8859-1", "a\xFF" "b",
         "The text is not well-formed UTF-8, and ISO-8859-1 cannot represent U+FFFD in its place"},
    };
    for (const TCase& c : cases) {
        const TEncoding encoding(c.Encoding);
        try {
            encoding.GetBytes(c.Text);
            ADD_FAILURE() << c.Encoding << ": no error for " << c.Message;
        } catch (const EArgumentHashLibException& e) {
            EXPECT_EQ(e.what(), c.Message);
        }
    }
    // What the target has stays as it was.
    EXPECT_EQ(TEncoding("ISO-8859-1").GetBytes("a\xC3\xA9" "b"), (TBytes{0x61, 0xE9, 0x62}));

    // Through the hash: nothing is absorbed, and the object hashes on.
    const TEncoding latin1("ISO-8859-1");
    auto md5 = THashFactory::Find("CreateMD5")();
    // The reference digest is that of "ab". For these characters ISO-8859-1 gives the same bytes
    // as ASCII.
    const std::string ab = md5->ComputeBytes(Bytes("ab"))->ToString();
    EXPECT_THROW(md5->ComputeString("a\xE2\x82\xAC" "b", &latin1), EArgumentHashLibException);
    // Initialize starts a fresh message after the failed ComputeString.
    md5->Initialize();
    md5->TransformString("a", &latin1);
    // The failed transform must absorb nothing, so "a" then "b" still hash to the digest of "ab".
    EXPECT_THROW(md5->TransformString("\xE2\x82\xAC", &latin1), EArgumentHashLibException);
    md5->TransformString("b", &latin1);
    EXPECT_EQ(md5->TransformFinal()->ToString(), ab);
}
