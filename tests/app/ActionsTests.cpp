/*
 * Table-driven tests of the text helpers in Actions.h: the two trims, digest comparison,
 * percent-encoding, the Info2 format substitution and the fixed captions. Each row is checked with
 * EXPECT and streams its input, so one bad row is reported by name and the loop goes on.
 * TrimControl and TrimBlanks run on the same inputs, so each row shows where the two trims differ.
 * The DigestsMatch rows show that only the outer blanks are ignored.
 */
#include "Actions.h"

#include <gtest/gtest.h>

// The copy trims codes up to 32; the compare also Unicode's blanks.
TEST(Trim, ControlAndBlanks)
{
    // Control is the expected TrimControl result and Blanks the expected TrimBlanks result. In the
    // "nothing but blanks" row, TrimControl drops only the outer ASCII spaces. It stops at the
    // first byte above 32 at each end, so the tab between U+00A0 and the byte-order mark survives.
    // TrimBlanks removes everything.
    struct {
        const char* In;
        const char* Control;
        const char* Blanks;
    } const kCases[] = {
        {"", "", ""},
        {" ", "", ""},
        {" abc ", "abc", "abc"},
        {"\t\r\nabc\x01\x1F ", "abc", "abc"},
        {"a b", "a b", "a b"},
        {"\x7F" "a", "\x7F" "a", "\x7F" "a"}, // DEL (127) is above 32 and no blank
        {"\xC2\xA0x", "\xC2\xA0x", "x"},       // no-break space
        {"abc\xC2\xA0", "abc\xC2\xA0", "abc"},
        {"\xE2\x80\x8B" "abc", "\xE2\x80\x8B" "abc", "abc"}, // zero-width space
        {"\xEF\xBB\xBF" "abc", "\xEF\xBB\xBF" "abc", "abc"}, // byte-order mark
        {"\xE2\x80\x8C\xE2\x80\x8D\xE2\x81\xA0" "abc", "\xE2\x80\x8C\xE2\x80\x8D\xE2\x81\xA0" "abc", "abc"},
        {"\xE2\x80\x80" "abc\xE2\x80\x8A", "\xE2\x80\x80" "abc\xE2\x80\x8A", "abc"}, // en quad, hair space
        {"\xE3\x80\x80 \xC2\x85\xE1\x9A\x80" "abc\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F",
         "\xE3\x80\x80 \xC2\x85\xE1\x9A\x80" "abc\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F", "abc"},
        {" \xC2\xA0\t\xEF\xBB\xBF ", "\xC2\xA0\t\xEF\xBB\xBF", ""}, // nothing but blanks
        {"a\xC2\xA0" "b", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},         // inner ones count
        {"a\xE2\x80\x8B" "b", "a\xE2\x80\x8B" "b", "a\xE2\x80\x8B" "b"},
        {"\xC2\xAD" "a", "\xC2\xAD" "a", "\xC2\xAD" "a"},             // soft hyphen: shows where it breaks
        {"\xE2\x80\x8E" "a", "\xE2\x80\x8E" "a", "\xE2\x80\x8E" "a"}, // U+200E, next to U+200B-D
        {"a\xA0", "a\xA0", "a\xA0"},                                 // a lone byte of U+00A0 is none
        {"\x80\x8B" "a", "\x80\x8B" "a", "\x80\x8B" "a"},             // nor the tail of U+200B
    };
    for (const auto& c : kCases) {
        // Both trims get the same input, so a failing row shows which of the two rules broke.
        EXPECT_EQ(TrimControl(c.In), c.Control) << c.In;
        EXPECT_EQ(TrimBlanks(c.In), c.Blanks) << c.In;
    }
}

// Expected is what the user typed and Result is the computed digest. The single-space row must
// match even though both sides trim to nothing. The "a  b" row fails because inner runs of blanks
// are not collapsed. Case is folded for a-z, so upper- and lower-case hex digests compare equal.
TEST(DigestsMatch, Table)
{
    struct {
        const char* Expected;
        const char* Result;
        bool Match;
    } const kCases[] = {
        {"900150983CD24FB0D6963F7D28E17F72", "900150983cd24fb0d6963f7d28e17f72 ", true},
        {"  abc\t", "ABC", true},
        {" ", " ", true},              // both non-empty, equal after trimming
        {"abc", "abcd", false},        // an extra digit
        {"abc", "ab", false},
        {"abc", "abd", false},
        {"\xC3\xA4", "\xC3\x84", false}, // a-umlaut: no folding outside a-z
        {"a b", "A B", true},
        {"a  b", "a b", false},
        // Pasted from a web page.
        {"900150983cd24fb0d6963f7d28e17f72\xC2\xA0", "900150983cd24fb0d6963f7d28e17f72", true},
        {"\xE2\x80\x8B" "900150983cd24fb0d6963f7d28e17f72", "900150983CD24FB0D6963F7D28E17F72", true},
        {"\xEF\xBB\xBF" "abc\xE3\x80\x80", "abc", true},
        {"ab\xE2\x80\x8B" "c", "abc", false}, // an inner one is a difference
        {"ab\xC2\xA0" "c", "ab c", false},
    };
    // The message prints both sides split by " | ", so trailing blanks stay visible.
    for (const auto& c : kCases) EXPECT_EQ(DigestsMatch(c.Expected, c.Result), c.Match) << c.Expected << " | " << c.Result;
}

// PercentEncodeUnreserved keeps letters, digits and -._~ and turns every other byte into % plus
// two upper-case hex digits. A multi-byte character is encoded byte by byte: C3 A4 becomes %C3%A4.
// The same holds for control bytes and for 0xFF. The URL check shows that a plain hex digest is
// appended unchanged.
TEST(VirusTotalUrl, PercentEncoding)
{
    EXPECT_EQ(VirusTotalUrl("900150983cd24fb0d6963f7d28e17f72"),
              "https://www.virustotal.com/latest-scan/900150983cd24fb0d6963f7d28e17f72");
    struct {
        const char* In;
        const char* Out;
    } const kCases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {" abc ", "%20abc%20"},
        {"a/b?c#d&e=f%g+h", "a%2Fb%3Fc%23d%26e%3Df%25g%2Bh"},
        {"\xC3\xA4", "%C3%A4"},
        {"\x01\x7F\xFF", "%01%7F%FF"},
        {"", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(PercentEncodeUnreserved(c.In), c.Out) << c.In;
}

// Each accepted conversion is replaced by the two characters "\r\n", and %% gives one %. Width and
// precision count those two characters. "[%4s]" pads with two leading spaces. "[%-4s]" pads with
// two trailing spaces. "[%.1s]" keeps only the "\r".
TEST(FormatInfo2, Substitution)
{
    struct {
        const char* In;
        const char* Out;
    } const kCases[] = {
        {"no conversion", "no conversion"},
        {"", ""},
        {"a%sb", "a\r\nb"},
        {"a%sb%sc", "a\r\nb\r\nc"},
        {"100%% sure%s", "100% sure\r\n"},
        {"%S", "\r\n"},
        {"%1:s%0:s", "\r\n\r\n"},
        {"%0:s%s", "\r\n\r\n"},   // goes on after the indexed one
        {"[%4s]", "[  \r\n]"},
        {"[%-4s]", "[\r\n  ]"},
        {"[%.1s]", "[\r]"},
        {"[%.s]", "[]"},
    };
    for (const auto& c : kCases) EXPECT_EQ(FormatInfo2(c.In), c.Out) << c.In;
    // The default text must format without throwing and must give three lines joined by CR LF.
    EXPECT_EQ(FormatInfo2(AboutInfo2Default()),
              "successor product from Tarnwick\r\nBut donation are welcome.\r\nMore infos on my site https://quillsum.org");
}

// Two sequential conversions pass, but a third %s, index 2, and a %s after index 1 are all
// refused. Any type other than s, a lone or trailing %, a * width and an oversized width are
// refused too.
TEST(FormatInfo2, HostileFormatsThrow)
{
    const char* const kCases[] = {"%s%s%s", "%n", "%d", "%x", "%p", "%s %d", "%", "abc%", "%2:s", "%*s",
                                  "%1:s%s", "%-", "%5", "%ls", "%999999999999s"};
    for (const char* c : kCases) EXPECT_THROW(FormatInfo2(c), EFormatError) << c;
    try {
        // The exception text must quote the rejected format, which is checked here for "%d".
        FormatInfo2("%d");
    } catch (const EFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("%d"), std::string::npos) << e.what();
    }
}

// These tests pin the exact captions, including the two blanks after "Calc time:" that the
// CalcHash status checks also expect.
TEST(Actions, FixedTexts)
{
    EXPECT_STREQ(kOnlyForWindows, "Only for Windows");
    EXPECT_STREQ(kCalcTimePrefix, "Calc time:  ");
    EXPECT_STREQ(kPleaseWait, "Please wait...");
    EXPECT_STREQ(kRestartDefault, "For changes, please restart");
}
