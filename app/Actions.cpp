/*
 * Supplies the text rules shared by the actions. These are trimming control bytes or invisible
 * Unicode blanks from pasted digests, comparing digests with only a-z folded, percent-encoding a
 * result into a VirusTotal report address, and expanding a Format-style template whose only
 * arguments are two line breaks. Each function works on bytes, and FormatInfo2 reports a bad
 * template only by throwing EFormatError through BadFormat.
 */
#include "Actions.h"

#include <cctype>
#include <string_view>

namespace {
// Space (32) counts too; the cast keeps bytes 128-255 out, so UTF-8 sequences are never cut.
bool IsControl(char c) { return static_cast<unsigned char>(c) <= 32; }

char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void BadFormat(const std::string& AText, const std::string& AWhy)
{
    throw EFormatError("Format '" + AText + "' invalid or incompatible with argument: " + AWhy);
}
} // namespace

std::string TrimControl(const std::string& AText)
{
    size_t first = 0, last = AText.size();
    while (first < last && IsControl(AText[first])) ++first;
    while (last > first && IsControl(AText[last - 1])) --last;
    // Example: "\t ab\r\n" gives first 2 and last 4, so "ab"; text made only of such bytes comes
    // back empty.
    return AText.substr(first, last - first);
}

namespace {
// Blanks a web page or an editor leaves around a copied digest without a
// trace on screen: Unicode's white space beyond ASCII, and the zero-width
// space, joiners, word joiner and byte-order mark.
constexpr const char* kInvisibleBlanks[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE2\x81\xA0", "\xE3\x80\x80", "\xEF\xBB\xBF",
};

// Length of the blank that starts (or, with AAtEnd, ends) AText; 0 when none.
// Whole UTF-8 sequences are compared, so a byte of another character never
// matches.
size_t BlankAt(std::string_view AText, bool AAtEnd)
{
    if (AText.empty()) return 0;
    // One control byte is tested before the table, so each call removes one byte of a "\r\n".
    if (IsControl(AAtEnd ? AText.back() : AText.front())) return 1;
    for (const std::string_view blank : kInvisibleBlanks)
        if (AAtEnd ? AText.ends_with(blank) : AText.starts_with(blank)) return blank.size();
    return 0;
}
} // namespace

std::string TrimBlanks(const std::string& AText)
{
    std::string_view text(AText);
    while (const size_t n = BlankAt(text, false)) text.remove_prefix(n);
    while (const size_t n = BlankAt(text, true)) text.remove_suffix(n);
    return std::string(text);
}

bool DigestsMatch(const std::string& AExpected, const std::string& AResult)
{
    const std::string a = TrimBlanks(AExpected), b = TrimBlanks(AResult);
    // Example: " ab12" and "AB12" both trim to four bytes and then match after folding.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAZ(a[i]) != FoldAZ(b[i])) return false;
    return true;
}

std::string PercentEncodeUnreserved(const std::string& AText)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(AText.size());
    for (const char ch : AText) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // Upper-case hex: a space (0x20) gives "%20" and "/" (0x2F) gives "%2F", so the whole
            // result stays one path segment.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string VirusTotalUrl(const std::string& AResultText)
{
    return std::string(kVirusTotalUrl) + "/latest-scan/" + PercentEncodeUnreserved(AResultText);
}

// The classic Format grammar, restricted to text arguments:
// "%" [index ":"] ["-"] [width] ["." precision] "s". Both arguments are
// "\r\n"; an index picks one and the following conversions go on from it.
std::string FormatInfo2(const std::string& AText)
{
    // Both slots hold the same text, so an index changes which slot is counted, never the output.
    static const std::string kArgs[2] = {"\r\n", "\r\n"};
    constexpr int kArgCount = 2;
    std::string out;
    out.reserve(AText.size() + 4);
    int next = 0;
    size_t i = 0;
    const size_t n = AText.size();
    // Advances i over decimal digits and returns false when there were none, leaving AValue 0. The
    // check before each step stops at 100000000, so the largest reachable value, 1000000009, still
    // fits in an int.
    auto readNumber = [&](int& AValue) {
        if (i < n && AText[i] == '*') BadFormat(AText, "'*' asks for a number argument");
        bool any = false;
        AValue = 0;
        while (i < n && IsDigit(AText[i])) {
            if (AValue > 100000000) BadFormat(AText, "number too large");
            AValue = AValue * 10 + (AText[i] - '0');
            ++i;
            any = true;
        }
        return any;
    };
    while (i < n) {
        const char c = AText[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < n && AText[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        int value = 0;
        int argIndex = next;
        bool leftAlign = false;
        int width = 0, precision = -1;
        // A leading number is an index only when ':' follows: "%1:-5s" picks argument 1,
        // left-aligned in width 5, while "%5s" makes 5 the width.
        if (readNumber(value)) {
            if (i < n && AText[i] == ':') {
                argIndex = value;
                ++i;
                if (i < n && AText[i] == '-') {
                    leftAlign = true;
                    ++i;
                }
                readNumber(width);
            } else {
                width = value;
            }
        } else {
            if (i < n && AText[i] == '-') {
                leftAlign = true;
                ++i;
            }
            readNumber(width);
        }
        if (i < n && AText[i] == '.') {
            ++i;
            // A "." without digits means precision 0, which cuts the argument to nothing.
            if (!readNumber(precision)) precision = 0;
        }
        if (i >= n) BadFormat(AText, "incomplete conversion at the end");
        const char type = AText[i++];
        if (type != 's' && type != 'S')
            BadFormat(AText, std::string("conversion '%") + type + "' needs an argument that is not text");
        // After "%1:s", next is 2, so a following "%s" throws here.
        if (argIndex >= kArgCount) BadFormat(AText, "more than two arguments asked for");
        std::string arg = kArgs[argIndex];
        next = argIndex + 1;
        // Example: "%.1s" yields "\r", and "%-4s" yields "\r\n" followed by two spaces.
        if (precision >= 0 && static_cast<size_t>(precision) < arg.size()) arg.resize(static_cast<size_t>(precision));
        if (static_cast<size_t>(width) > arg.size()) {
            const std::string pad(static_cast<size_t>(width) - arg.size(), ' ');
            arg = leftAlign ? arg + pad : pad + arg;
        }
        out += arg;
    }
    return out;
}

std::string AboutInfo2Default()
{
    return std::string("successor product from Tarnwick%sBut donation are welcome.%sMore infos on my site ") + kMakerUrl;
}
