#pragma once
// Text encodings (through iconv) and Base64. Library strings are UTF-8.
#include "core/HlpHashLibTypes.h"

#include <memory>
#include <string>

namespace HashLib {

class TEncoding {
public:
    static constexpr const char* SUnrepresentableCharacter = "Character U+%s cannot be represented in %s";
    static constexpr const char* SUnrepresentableReplacement =
        "The text is not well-formed UTF-8, and %s cannot represent U+FFFD in its place";

    /// Any encoding name iconv knows ("UTF-8", "UTF-16LE", "ISO-8859-1", ...).
    /// UTF-8 and UTF-16LE/BE are converted here, the rest through iconv.
    explicit TEncoding(std::string AName);

    static const TEncoding* UTF8();
    static const TEncoding* UTF16LE();
    static const TEncoding* UTF16BE();

    const std::string& Name() const { return FName; }
    /// The bytes of the UTF-8 text AText in this encoding, with the closing
    /// shift sequence of a stateful encoding. Each ill-formed sequence of
    /// AText (the longest start of a valid one, else one byte) stands for
    /// U+FFFD. A character the encoding cannot represent raises
    /// EArgumentHashLibException: it is never dropped or replaced, since
    /// two texts would then give one digest.
    TBytes GetBytes(const std::string& AText) const;
    /// ABytes decoded with this encoding, as well-formed UTF-8 text: each
    /// ill-formed sequence becomes one U+FFFD (in UTF-16 an unpaired
    /// surrogate unit, or a last odd byte), and decoding goes on with the
    /// next unit.
    std::string GetString(const TBytes& ABytes) const;

private:
    enum class TKind { UTF8, UTF16LE, UTF16BE, Other };

    std::string FName;
    TKind FKind;
};

namespace TBase64 {
/// RFC 4648 alphabet, "=" padding, no line breaks.
std::string Encode(const uint8_t* AData, size_t ALength);
} // namespace TBase64

} // namespace HashLib
