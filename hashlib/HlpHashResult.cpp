/*
 * Holds a finished digest as bytes and reads it back as integers, hex text, a comparison or a hash
 * code. Integers are stored and read most significant byte first. Each integer getter first checks
 * that the digest has exactly that type's size, and throws otherwise.
 */
#include "HlpHashResult.h"

#include "HlpArrayOps.h"
#include "HlpBits.h"
#include "HlpConverters.h"
#include "HlpEncoding.h"
#include "HlpHashLibException.h"

#include <bit>

namespace {
// E.g. 0x0A0B0C0D with 4 bytes gives 0A 0B 0C 0D; any bytes above ABytes are dropped.
TBytes BigEndianBytes(uint64_t AValue, int ABytes)
{
    TBytes b(static_cast<size_t>(ABytes));
    for (int i = 0; i < ABytes; ++i) b[static_cast<size_t>(i)] = uint8_t(AValue >> (8 * (ABytes - 1 - i)));
    return b;
}
} // namespace

THashResult::THashResult(TBytes AHash) : Digest(std::move(AHash)) {}
THashResult::THashResult(uint64_t AHash) : Digest(BigEndianBytes(AHash, 8)) {}
THashResult::THashResult(int32_t AHash) : Digest(BigEndianBytes(static_cast<uint32_t>(AHash), 4)) {}

void THashResult::CheckSize(size_t ASize) const
{
    if (Digest.size() != ASize)
        throw EInvalidOperationHashLibException(FormatMessageText(
            SDifferingSizeOfByteArrayAndIntType, {std::to_string(Digest.size()), std::to_string(ASize)}));
}

uint8_t THashResult::GetUInt8() const
{
    CheckSize(1);
    return Digest[0];
}
uint16_t THashResult::GetUInt16() const
{
    CheckSize(2);
    return static_cast<uint16_t>((Digest[0] << 8) | Digest[1]);
}
uint32_t THashResult::GetUInt32() const
{
    CheckSize(4);
    return Bits::LoadBE32(Digest.data());
}
int32_t THashResult::GetInt32() const
{
    CheckSize(4);
    return static_cast<int32_t>(Bits::LoadBE32(Digest.data()));
}
uint64_t THashResult::GetUInt64() const
{
    CheckSize(8);
    return Bits::LoadBE64(Digest.data());
}

std::string THashResult::ToString(bool AGroup) const
{
    return TConverters::ConvertBytesToHexString(Digest, AGroup);
}

bool THashResult::CompareTo(const IHashResultPtr& AOther) const
{
    static const TBytes kNone;
    // A null result is compared as an empty array.
    return TArrayOps::ConstantTimeAreEqual(AOther ? AOther->GetBytes() : kNone, Digest);
}

uint32_t THashResult::GetHashCode() const
{
    std::string text = TConverters::ConvertBytesToString(Digest, TEncoding::UTF8());
    std::string b64 = TBase64::Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint32_t h = 0;
    // Letters are upper-cased, so Base64 text that differs only in case hashes alike. E.g. "AB"
    // folds to 0x41, then rotl(0x41, 5) ^ 0x42 = 0x862.
    for (char c : b64) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        h = std::rotl(h, 5) ^ static_cast<uint8_t>(c);
    }
    return h;
}
