#include "core/HlpEncoding.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace HashLib {

namespace {

class TIconv {
public:
    TIconv(const std::string& ATo, const std::string& AFrom)
        : FHandle(iconv_open(ATo.c_str(), AFrom.c_str()))
    {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw std::invalid_argument("Unsupported text encoding: " + AFrom + " -> " + ATo);
    }
    ~TIconv() { iconv_close(FHandle); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    // Converts all of AIn; an ill-formed or unconvertible byte is skipped and
    // AReplacement (already in the target encoding) is written in its place.
    TBytes Convert(const uint8_t* AIn, size_t ALength, const TBytes& AReplacement)
    {
        TBytes out(ALength * 4 + 16);
        char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(AIn));
        size_t inLeft = ALength;
        size_t used = 0;
        while (true) {
            char* dst = reinterpret_cast<char*>(out.data() + used);
            size_t dstLeft = out.size() - used;
            size_t rc = inLeft ? iconv(FHandle, &in, &inLeft, &dst, &dstLeft)
                               : iconv(FHandle, nullptr, nullptr, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc != static_cast<size_t>(-1)) {
                if (inLeft == 0) break;
                continue;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else { // EILSEQ or EINVAL: replace one byte and go on
                if (out.size() - used < AReplacement.size()) out.resize(out.size() * 2 + AReplacement.size());
                std::copy(AReplacement.begin(), AReplacement.end(), out.begin() + static_cast<long>(used));
                used += AReplacement.size();
                ++in;
                --inLeft;
            }
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t FHandle;
};

const TBytes kUtf8Replacement = {0xEF, 0xBF, 0xBD};

} // namespace

TEncoding::TEncoding(std::string AName) : FName(std::move(AName))
{
    TIconv probe(FName, "UTF-8"); // refuse unknown names at once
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
    TIconv cv(FName, "UTF-8");
    TBytes replacement = TIconv(FName, "UTF-8").Convert(kUtf8Replacement.data(), kUtf8Replacement.size(), {});
    return cv.Convert(reinterpret_cast<const uint8_t*>(AText.data()), AText.size(), replacement);
}

std::string TEncoding::GetString(const TBytes& ABytes) const
{
    TIconv cv("UTF-8", FName);
    TBytes out = cv.Convert(ABytes.data(), ABytes.size(), kUtf8Replacement);
    return std::string(out.begin(), out.end());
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
