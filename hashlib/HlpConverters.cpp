/*
 * Copies runs of 32- and 64-bit words between buffers into a chosen byte order, reads single words
 * at byte offsets, and converts between strings and bytes. The big- and little-endian copies use a
 * plain memcpy when the host already has the wanted order, and a byte-swapping copy otherwise; the
 * choice is fixed at compile time from std::endian. The string conversions require an encoding
 * object. Hex output takes TByteOrder's dashed upper-case form and strips the dashes unless
 * grouping is asked for.
 */
#include "HlpConverters.h"

#include "HlpBits.h"
#include "HlpByteOrder.h"
#include "HlpHashLibException.h"

#include <algorithm>
#include <cstring>

namespace TConverters {

namespace {

template <int WordBytes>
void SwapCopy(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    const auto* src = static_cast<const uint8_t*>(ASource) + ASourceIndex;
    auto* dest = static_cast<uint8_t*>(ADest);
    // The word-at-a-time path needs both the destination offset and the size to be multiples of
    // the word size. Each word is loaded little-endian and stored big-endian, which reverses its
    // bytes.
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

// A size of zero or less copies nothing.
void PlainCopy(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    if (ASize > 0)
        std::memcpy(static_cast<uint8_t*>(ADest) + ADestIndex, static_cast<const uint8_t*>(ASource) + ASourceIndex,
                    static_cast<size_t>(ASize));
}

// Known at compile time, so each endian copy below always takes the same branch.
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
    // On a little-endian host, big-endian output needs each word's bytes reversed; on a big-endian
    // host the bytes are already in order.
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

void LittleEndianCopyUInt32(const void* ASource, int32_t ASourceIndex, void* ADest, int32_t ADestIndex, int32_t ASize)
{
    // This mirrors the big-endian case: a plain copy on a little-endian host and a swap elsewhere.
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

// AIndex is a byte offset from APointer, not a word index.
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
    // A null encoding throws, and nothing is converted.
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
    std::string s = TByteOrder::BytesToDashedHex(AInput); // already upper case
    // A single byte has no dashes, so it is left alone. Otherwise the dashes go unless AGroup is
    // set: {0xAB, 0xCD} gives "AB-CD" grouped and "ABCD" otherwise.
    if (AInput.size() != 1 && !AGroup) s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return s;
}

} // namespace TConverters
