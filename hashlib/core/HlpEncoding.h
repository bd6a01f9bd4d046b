#pragma once
// Text encodings (through iconv) and Base64. Library strings are UTF-8.
#include "core/HlpHashLibTypes.h"

#include <memory>
#include <string>

namespace HashLib {

class TEncoding {
public:
    /// Any encoding name iconv knows ("UTF-8", "UTF-16LE", "ISO-8859-1", ...).
    explicit TEncoding(std::string AName);

    static const TEncoding* UTF8();
    static const TEncoding* UTF16LE();
    static const TEncoding* UTF16BE();

    const std::string& Name() const { return FName; }
    /// The bytes of the UTF-8 text AText in this encoding.
    TBytes GetBytes(const std::string& AText) const;
    /// ABytes decoded with this encoding, as UTF-8 text; ill-formed input
    /// becomes U+FFFD.
    std::string GetString(const TBytes& ABytes) const;

private:
    std::string FName;
};

namespace TBase64 {
/// RFC 4648 alphabet, "=" padding, no line breaks.
std::string Encode(const uint8_t* AData, size_t ALength);
} // namespace TBase64

} // namespace HashLib
