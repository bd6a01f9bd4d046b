#include "Utf8Text.h"

namespace {
const char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence at AText[APos], or 0 when it is
// ill-formed; AInvalid then gets the length of its maximal invalid part.
size_t SequenceAt(const std::string& AText, size_t APos, size_t& AInvalid)
{
    const auto at = [&](size_t i) { return static_cast<unsigned char>(AText[i]); };
    const unsigned char lead = at(APos);
    AInvalid = 1;
    if (lead < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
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
        if (APos + k >= AText.size()) return 0;
        const unsigned char c = at(APos + k);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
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
    if (IsValidUtf8(AText)) return AText;
    std::string out;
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

std::string Latin1ToUtf8(const std::string& AText)
{
    std::string out;
    out.reserve(AText.size() * 2);
    for (const char ch : AText) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
