#include "core/HlpEncoding.h"

#include "core/HlpHashLibException.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <iterator>
#include <stdexcept>

namespace HashLib {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// What the decoders return for an ill-formed sequence: no character at all.
constexpr char32_t kIllFormed = 0x110000;

// One character of UTF-8 at AData (ALength > 0 bytes); returns the bytes it
// takes. An ill-formed sequence gives kIllFormed and the length of its
// longest start that could still have become valid (at least one byte), so
// decoding resumes at the first byte that cannot continue it.
size_t DecodeUtf8(const uint8_t* AData, size_t ALength, char32_t& ACode)
{
    const uint8_t lead = AData[0];
    if (lead < 0x80) {
        ACode = lead;
        return 1;
    }
    size_t need;
    char32_t code;
    uint8_t low = 0x80, high = 0xBF; // the range of the next byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0; // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90; // no overlong forms
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        ACode = kIllFormed;
        return 1;
    }
    for (size_t i = 1; i <= need; ++i) {
        if (i >= ALength || AData[i] < low || AData[i] > high) {
            ACode = kIllFormed;
            return i;
        }
        code = (code << 6) | (AData[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    ACode = code;
    return need + 1;
}

// One character of UTF-16 at AData (ALength > 0 bytes); returns the bytes it
// takes. An unpaired surrogate is one ill-formed unit, a last odd byte one
// ill-formed byte.
size_t DecodeUtf16(const uint8_t* AData, size_t ALength, bool ABigEndian, char32_t& ACode)
{
    if (ALength < 2) {
        ACode = kIllFormed;
        return ALength;
    }
    auto unit = [&](size_t AAt) -> char32_t {
        return ABigEndian ? char32_t(AData[AAt]) << 8 | AData[AAt + 1] : char32_t(AData[AAt + 1]) << 8 | AData[AAt];
    };
    const char32_t first = unit(0);
    if (first < 0xD800 || first > 0xDFFF) {
        ACode = first;
        return 2;
    }
    if (first <= 0xDBFF && ALength >= 4) {
        const char32_t second = unit(2);
        if (second >= 0xDC00 && second <= 0xDFFF) {
            ACode = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            return 4;
        }
    }
    ACode = kIllFormed;
    return 2;
}

template <typename TOut>
void AppendUtf8(TOut& AOut, char32_t ACode)
{
    using T = typename TOut::value_type;
    if (ACode < 0x80) {
        AOut.push_back(static_cast<T>(ACode));
    } else if (ACode < 0x800) {
        AOut.push_back(static_cast<T>(0xC0 | ACode >> 6));
        AOut.push_back(static_cast<T>(0x80 | (ACode & 0x3F)));
    } else if (ACode < 0x10000) {
        AOut.push_back(static_cast<T>(0xE0 | ACode >> 12));
        AOut.push_back(static_cast<T>(0x80 | (ACode >> 6 & 0x3F)));
        AOut.push_back(static_cast<T>(0x80 | (ACode & 0x3F)));
    } else {
        AOut.push_back(static_cast<T>(0xF0 | ACode >> 18));
        AOut.push_back(static_cast<T>(0x80 | (ACode >> 12 & 0x3F)));
        AOut.push_back(static_cast<T>(0x80 | (ACode >> 6 & 0x3F)));
        AOut.push_back(static_cast<T>(0x80 | (ACode & 0x3F)));
    }
}

void AppendUtf16(TBytes& AOut, char32_t ACode, bool ABigEndian)
{
    auto unit = [&](char32_t AUnit) {
        const auto high = static_cast<uint8_t>(AUnit >> 8), low = static_cast<uint8_t>(AUnit);
        AOut.push_back(ABigEndian ? high : low);
        AOut.push_back(ABigEndian ? low : high);
    };
    if (ACode < 0x10000) {
        unit(ACode);
    } else {
        unit(0xD800 + ((ACode - 0x10000) >> 10));
        unit(0xDC00 + ((ACode - 0x10000) & 0x3FF));
    }
}

// Appends ALength bytes of UTF-8 to AOut with each ill-formed sequence
// replaced by U+FFFD; true when there was one.
template <typename TOut>
bool AppendCleanUtf8(TOut& AOut, const uint8_t* AData, size_t ALength)
{
    using T = typename TOut::value_type;
    AOut.reserve(AOut.size() + ALength);
    bool replaced = false;
    for (size_t i = 0; i < ALength;) {
        size_t ascii = i;
        while (ascii < ALength && AData[ascii] < 0x80) ++ascii;
        if (ascii != i) { // runs of ASCII in one go
            AOut.insert(AOut.end(), reinterpret_cast<const T*>(AData + i), reinterpret_cast<const T*>(AData + ascii));
            i = ascii;
            continue;
        }
        char32_t code;
        const size_t n = DecodeUtf8(AData + i, ALength - i, code);
        if (code == kIllFormed) {
            AppendUtf8(AOut, kReplacement);
            replaced = true;
        } else {
            AOut.insert(AOut.end(), reinterpret_cast<const T*>(AData + i), reinterpret_cast<const T*>(AData + i + n));
        }
        i += n;
    }
    return replaced;
}

std::string CodePointText(char32_t ACode)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%04X", static_cast<unsigned>(ACode));
    return text;
}

// Upper case, without "-" and "_": "utf-16le" and "UTF16LE" are one name.
std::string PlainName(const std::string& AName)
{
    std::string plain;
    for (char c : AName)
        if (c != '-' && c != '_') plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return plain;
}

// The bytes an ill-formed sequence of an iconv encoding is taken to have:
// its code unit, so that decoding stays in step.
size_t UnitSize(const std::string& AName)
{
    const std::string plain = PlainName(AName);
    if (plain.starts_with("UTF16") || plain.starts_with("UCS2")) return 2;
    if (plain.starts_with("UTF32") || plain.starts_with("UCS4")) return 4;
    return 1;
}

class TIconv {
public:
    TIconv(const std::string& ATo, const std::string& AFrom)
        : FHandle(iconv_open(ATo.c_str(), AFrom.c_str())), FTo(ATo)
    {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw std::invalid_argument("Unsupported text encoding: " + AFrom + " -> " + ATo);
    }
    ~TIconv() { iconv_close(FHandle); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    /// Converts from AIn on, appending at AOut[AUsed]; true at the end of the
    /// input, false at a sequence it cannot convert (ill-formed, cut short
    /// or not representable), which AIn and ALeft then point at.
    bool Convert(const uint8_t*& AIn, size_t& ALeft, TBytes& AOut, size_t& AUsed)
    {
        char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(AIn));
        const bool done = Call(&in, &ALeft, AOut, AUsed);
        AIn = reinterpret_cast<const uint8_t*>(in);
        return done;
    }

    /// Ends the conversion: a stateful encoding writes what returns it to
    /// its initial state (UTF-7's closing "-", ISO-2022-JP's escape).
    void Flush(TBytes& AOut, size_t& AUsed)
    {
        if (!Call(nullptr, nullptr, AOut, AUsed)) throw std::runtime_error("Cannot end the conversion to " + FTo);
    }

private:
    bool Call(char** AIn, size_t* ALeft, TBytes& AOut, size_t& AUsed)
    {
        while (true) {
            if (AOut.size() - AUsed < 16) AOut.resize(AOut.size() * 2 + 64);
            char* out = reinterpret_cast<char*>(AOut.data() + AUsed);
            size_t room = AOut.size() - AUsed;
            const size_t rc = iconv(FHandle, AIn, ALeft, &out, &room);
            AUsed = AOut.size() - room;
            if (rc != static_cast<size_t>(-1)) return true;
            if (errno != E2BIG) return false;
            AOut.resize(AOut.size() * 2 + 64);
        }
    }

    iconv_t FHandle;
    std::string FTo;
};

} // namespace

TEncoding::TEncoding(std::string AName) : FName(std::move(AName))
{
    const std::string plain = PlainName(FName);
    FKind = plain == "UTF8"      ? TKind::UTF8
            : plain == "UTF16LE" ? TKind::UTF16LE
            : plain == "UTF16BE" ? TKind::UTF16BE
                                 : TKind::Other;
    if (FKind == TKind::Other) TIconv probe(FName, "UTF-8"); // refuse unknown names at once
}

const TEncoding* TEncoding::UTF8()
{
    static const TEncoding e("UTF-8");
    return &e;
}
const TEncoding* TEncoding::UTF16LE()
{
    static const TEncoding e("UTF-16LE");
    return &e;
}
const TEncoding* TEncoding::UTF16BE()
{
    static const TEncoding e("UTF-16BE");
    return &e;
}

TBytes TEncoding::GetBytes(const std::string& AText) const
{
    const auto* text = reinterpret_cast<const uint8_t*>(AText.data());
    const size_t length = AText.size();
    TBytes out;
    if (FKind == TKind::UTF8) {
        AppendCleanUtf8(out, text, length);
        return out;
    }
    if (FKind != TKind::Other) {
        out.reserve(2 * length);
        for (size_t i = 0; i < length;) {
            char32_t code;
            i += DecodeUtf8(text + i, length - i, code);
            AppendUtf16(out, code == kIllFormed ? kReplacement : code, FKind == TKind::UTF16BE);
        }
        return out;
    }

    TBytes clean;
    const bool replaced = AppendCleanUtf8(clean, text, length);
    TIconv cv(FName, "UTF-8");
    out.resize(clean.size() + 16);
    size_t used = 0;
    const uint8_t* in = clean.data();
    size_t left = clean.size();
    if (!cv.Convert(in, left, out, used)) {
        // The input is well-formed now, so iconv stopped at a character the
        // encoding lacks.
        char32_t code = kReplacement;
        if (left > 0) DecodeUtf8(in, left, code);
        if (code == kReplacement && replaced)
            throw EArgumentHashLibException(FormatMessageText(SUnrepresentableReplacement, {FName}));
        throw EArgumentHashLibException(FormatMessageText(SUnrepresentableCharacter, {CodePointText(code), FName}));
    }
    cv.Flush(out, used);
    out.resize(used);
    return out;
}

std::string TEncoding::GetString(const TBytes& ABytes) const
{
    const uint8_t* data = ABytes.data();
    const size_t length = ABytes.size();
    std::string text;
    if (FKind == TKind::UTF8) {
        AppendCleanUtf8(text, data, length);
        return text;
    }
    if (FKind != TKind::Other) {
        text.reserve(length + length / 2);
        for (size_t i = 0; i < length;) {
            char32_t code;
            i += DecodeUtf16(data + i, length - i, FKind == TKind::UTF16BE, code);
            AppendUtf8(text, code == kIllFormed ? kReplacement : code);
        }
        return text;
    }

    TIconv cv("UTF-8", FName);
    const size_t unit = UnitSize(FName);
    TBytes out(length * 2 + 16);
    size_t used = 0;
    const uint8_t* in = data;
    size_t left = length;
    while (!cv.Convert(in, left, out, used) && left > 0) {
        // One U+FFFD for the ill-formed (or cut short) unit; go on after it.
        const size_t skip = std::min(unit, left);
        in += skip;
        left -= skip;
        static constexpr uint8_t kReplacementUtf8[] = {0xEF, 0xBF, 0xBD};
        out.resize(std::max(out.size(), used + sizeof(kReplacementUtf8)));
        std::copy(std::begin(kReplacementUtf8), std::end(kReplacementUtf8), out.begin() + static_cast<std::ptrdiff_t>(used));
        used += sizeof(kReplacementUtf8);
    }
    cv.Flush(out, used);
    // iconv lets some UTF-8 through that is not well-formed (beyond U+10FFFF).
    AppendCleanUtf8(text, out.data(), used);
    return text;
}

std::string TBase64::Encode(const uint8_t* AData, size_t ALength)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((ALength + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= ALength; i += 3) {
        uint32_t v = (uint32_t(AData[i]) << 16) | (uint32_t(AData[i + 1]) << 8) | AData[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (size_t rest = ALength - i) {
        uint32_t v = uint32_t(AData[i]) << 16;
        if (rest == 2) v |= uint32_t(AData[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace HashLib
