/*
 * Checks, repairs and converts text held as byte strings between UTF-8, Windows-1252 and UTF-16.
 * SequenceAt is the shared UTF-8 reader. IsValidUtf8, ValidUtf8 and Utf8ToUtf16 walk the text by
 * the lengths it returns. On an ill-formed sequence they skip its maximal invalid part, so one
 * replacement character stands for it. TextOfBytes keeps valid UTF-8 as it is and reads anything
 * else as Windows-1252.
 */
#include "Utf8Text.h"

#include <cstdint>

namespace {
// The replacement character in UTF-8, written once for each ill-formed part.
const char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence at AText[APos], or 0 when it is
// ill-formed; AInvalid then gets the length of its maximal invalid part.
size_t SequenceAt(const std::string& AText, size_t APos, size_t& AInvalid)
{
    const auto at = [&](size_t i) { return static_cast<unsigned char>(AText[i]); };
    const unsigned char lead = at(APos);
    // A bad lead byte counts as one invalid byte, so the caller always advances.
    AInvalid = 1;
    if (lead < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    // The second byte's range narrows for some leads. For example, after E0 it must lie in A0-BF,
    // so the overlong E0 80 80 is rejected. Leads C0, C1, F5-FF and lone continuation bytes 80-BF
    // reach the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        // A sequence cut off by the end of the text is ill-formed; AInvalid keeps the count of
        // bytes accepted so far.
        if (APos + k >= AText.size()) return 0;
        const unsigned char c = at(APos + k);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
        // Example: E2 82 41. Byte 82 passes, so AInvalid becomes 2, and 41 fails. E2 82 becomes
        // one replacement character, and 41 is read next.
        AInvalid = k + 1;
    }
    return length;
}
} // namespace

bool IsValidUtf8(const std::string& AText)
{
    size_t invalid = 0;
    for (size_t i = 0; i < AText.size();) {
        const size_t n = SequenceAt(AText, i, invalid);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(const std::string& AText)
{
    // Valid text is returned as it is, without being rebuilt.
    if (IsValidUtf8(AText)) return AText;
    std::string out;
    // Extra room, because each replacement character is three bytes and may replace a single byte.
    out.reserve(AText.size() + 8);
    size_t invalid = 0;
    for (size_t i = 0; i < AText.size();) {
        const size_t n = SequenceAt(AText, i, invalid);
        if (n == 0) {
            out += kReplacement;
            i += invalid;
        } else {
            out.append(AText, i, n);
            i += n;
        }
    }
    return out;
}

namespace {
void AppendUtf8(std::string& AOut, uint32_t ACode)
{
    // Writes one to four bytes chosen by the code point's range. For example, 0x20AC is below
    // 0x10000, which gives E2 82 AC.
    if (ACode < 0x80) {
        AOut += static_cast<char>(ACode);
    } else if (ACode < 0x800) {
        AOut += static_cast<char>(0xC0 | (ACode >> 6));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
        AOut += static_cast<char>(0xE0 | (ACode >> 12));
        AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else {
        AOut += static_cast<char>(0xF0 | (ACode >> 18));
        AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
        AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    }
}

// Windows-1252 at 0x80-0x9F; 0 where the code page assigns nothing.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void AppendUtf16Unit(std::string& AOut, uint16_t AUnit, bool ABigEndian)
{
    // ABigEndian decides which byte of the unit is written first.
    const char high = static_cast<char>(AUnit >> 8), low = static_cast<char>(AUnit & 0xFF);
    AOut += ABigEndian ? high : low;
    AOut += ABigEndian ? low : high;
}
} // namespace

std::string Windows1252ToUtf8(const std::string& AText)
{
    std::string out;
    out.reserve(AText.size() * 2);
    for (const char ch : AText) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 80-9F go through the table. Other bytes, and table slots holding 0, keep their own
        // value as the code point. For example, byte E9 becomes U+00E9, written as C3 A9.
        const uint32_t code = c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c;
        AppendUtf8(out, code);
    }
    return out;
}

std::string TextOfBytes(const std::string& AText)
{
    return IsValidUtf8(AText) ? AText : Windows1252ToUtf8(AText);
}

std::string Utf16ToUtf8(const std::string& ABytes, bool ABigEndian, bool& AWellFormed)
{
    // An odd byte count is ill-formed; its last byte becomes one replacement character after the
    // loop.
    AWellFormed = ABytes.size() % 2 == 0;
    const size_t units = ABytes.size() / 2;
    const auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(ABytes[2 * i]), b = static_cast<unsigned char>(ABytes[2 * i + 1]);
        return static_cast<uint32_t>(ABigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(ABytes.size());
    for (size_t i = 0; i < units; ++i) {
        uint32_t code = unit(i);
        // A high surrogate followed by a low one joins into one code point. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
            AWellFormed = false;
        }
        AppendUtf8(out, code);
    }
    if (ABytes.size() % 2 != 0) AppendUtf8(out, 0xFFFD);
    return out;
}

std::string Utf8ToUtf16(const std::string& AText, bool ABigEndian)
{
    std::string out;
    out.reserve(AText.size() * 2);
    size_t invalid = 0;
    for (size_t i = 0; i < AText.size();) {
        const size_t n = SequenceAt(AText, i, invalid);
        if (n == 0) { // the caller checks; never reached with valid text
            AppendUtf16Unit(out, 0xFFFD, ABigEndian);
            i += invalid;
            continue;
        }
        const auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(AText[i + k])); };
        // Each lead form keeps its payload bits: 5 bits for two bytes, 4 for three, 3 for four,
        // plus 6 bits from each continuation byte.
        uint32_t code = n == 1   ? at(0)
                        : n == 2 ? ((at(0) & 0x1F) << 6) | (at(1) & 0x3F)
                        : n == 3 ? ((at(0) & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F)
                                 : ((at(0) & 0x07) << 18) | ((at(1) & 0x3F) << 12) | ((at(2) & 0x3F) << 6) | (at(3) & 0x3F);
        // Code points above the 16-bit range split into a surrogate pair. For example, 0x1F600 -
        // 0x10000 = 0xF600 gives D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            AppendUtf16Unit(out, static_cast<uint16_t>(0xD800 + (code >> 10)), ABigEndian);
            AppendUtf16Unit(out, static_cast<uint16_t>(0xDC00 + (code & 0x3FF)), ABigEndian);
        } else {
            AppendUtf16Unit(out, static_cast<uint16_t>(code), ABigEndian);
        }
        i += n;
    }
    return out;
}
