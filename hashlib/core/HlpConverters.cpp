/*
 * Word-order copies, reads and text conversion over raw buffers. The endian copies choose at
 * compile time, through kLittleHost, between a plain memcpy and a per-word byte swap, so the same
 * call gives the named order on any host. The reads take a byte offset at any alignment, and the
 * string conversions hand the work to the given TEncoding.
 */
#include "core/HlpConverters.h"

#include "core/HlpBits.h"
#include "core/HlpByteOrder.h"
#include "core/HlpHashLibException.h"

#include <algorithm>
#include <cstring>

namespace HashLib {

namespace TConverters {

namespace {

template <int WordBytes>
void SwapCopy(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    const auto* src = static_cast<const uint8_t*>(ASource) + ASourceIndex;
    auto* dest = static_cast<uint8_t*>(ADest);
    // When the destination offset and size are whole words, each word is loaded little-endian and
    // stored big-endian. Otherwise each byte goes to its index with the low bits flipped, so with
    // four-byte words destination positions 0, 1, 2, 3 receive source bytes 3, 2, 1, 0.
    if (ADestIndex % WordBytes == 0 && ASize % WordBytes == 0) {
        for (int32_t i = 0; i < ASize; i += WordBytes) {
            if constexpr (WordBytes == 4)
                Bits::StoreBE32(dest + ADestIndex + i, Bits::LoadLE32(src + i));
            else
                Bits::StoreBE64(dest + ADestIndex + i, Bits::LoadLE64(src + i));
        }
        return;
    }
    // Byte by byte: each byte's place within its word is flipped, counted
    // from the start of the destination.
    for (int32_t i = 0; i < ASize; ++i) dest[(ADestIndex + i) ^ (WordBytes - 1)] = src[i];
}

void PlainCopy(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    // A size of zero or less copies nothing.
    if (ASize > 0)
        std::memcpy(static_cast<uint8_t*>(ADest) + ADestIndex, static_cast<const uint8_t*>(ASource) + ASourceIndex,
                    static_cast<size_t>(ASize));
}

constexpr bool kLittleHost = std::endian::native == std::endian::little;

} // namespace

void SwapCopyUInt32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    SwapCopy<4>(ASource, ASourceIndex, ADest, ADestIndex, ASize);
}

void SwapCopyUInt64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    SwapCopy<8>(ASource, ASourceIndex, ADest, ADestIndex, ASize);
}

void BigEndianCopyUInt32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    // On a little-endian host the word 0x01020304 sits as 04 03 02 01 and is written 01 02 03 04.
    // A big-endian host already holds that order and copies plainly.
    if (kLittleHost)
        SwapCopyUInt32(ASource, ASourceIndex, ADest, ADestIndex, ASize);
    else
        PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ASize);
}

void BigEndianCopyUInt64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    if (kLittleHost)
        SwapCopyUInt64(ASource, ASourceIndex, ADest, ADestIndex, ASize);
    else
        PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ASize);
}

// This mirrors BigEndianCopyUInt32: plain on little-endian hosts, swapped on big-endian ones.
void LittleEndianCopyUInt32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    if (kLittleHost)
        PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ASize);
    else
        SwapCopyUInt32(ASource, ASourceIndex, ADest, ADestIndex, ASize);
}

void LittleEndianCopyUInt64(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    if (kLittleHost)
        PlainCopy(ASource, ASourceIndex, ADest, ADestIndex, ASize);
    else
        SwapCopyUInt64(ASource, ASourceIndex, ADest, ADestIndex, ASize);
}

// AIndex is a byte offset, not a word index, and need not be aligned.
uint32_t ReadUInt32LE(const void* APointer, int32_t AIndex)
{
    return Bits::LoadLE32(static_cast<const uint8_t*>(APointer) + AIndex);
}
uint64_t ReadUInt64LE(const void* APointer, int32_t AIndex)
{
    return Bits::LoadLE64(static_cast<const uint8_t*>(APointer) + AIndex);
}
uint32_t ReadUInt32BE(const void* APointer, int32_t AIndex)
{
    return Bits::LoadBE32(static_cast<const uint8_t*>(APointer) + AIndex);
}
uint64_t ReadUInt64BE(const void* APointer, int32_t AIndex)
{
    return Bits::LoadBE64(static_cast<const uint8_t*>(APointer) + AIndex);
}

TBytes ConvertStringToBytes(const std::string& AInput, const TEncoding* AEncoding)
{
    // A null encoding is refused before any use.
    if (!AEncoding) throw EArgumentNilHashLibException(SAEncodingNilError);
    return AEncoding->GetBytes(AInput);
}

std::string ConvertBytesToString(const TBytes& AInput, const TEncoding* AEncoding)
{
    if (!AEncoding) throw EArgumentNilHashLibException(SAEncodingNilError);
    return AEncoding->GetString(AInput);
}

std::string ConvertBytesToHexString(const TBytes& AInput, bool AGroup)
{
    return ConvertBytesToHexString(AInput.data(), AInput.size(), AGroup);
}

std::string ConvertBytesToHexString(const uint8_t* AInput, size_t ALength, bool AGroup)
{
    // BytesToDashedHex's text without the dashes a single byte or AGroup keeps.
    static const char kDigits[] = "0123456789ABCDEF";
    // A dash goes before every byte but the first when dashes are on. A single byte has no such
    // place, so its text is the same either way.
    const bool dashes = AGroup || ALength == 1;
    std::string s;
    s.reserve(ALength * 3);
    for (size_t i = 0; i < ALength; ++i) {
        if (dashes && i > 0) s += '-';
        s += kDigits[AInput[i] >> 4];
        s += kDigits[AInput[i] & 15];
    }
    return s;
}

} // namespace TConverters

} // namespace HashLib
