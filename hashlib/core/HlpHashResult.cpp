#include "core/HlpHashResult.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpConverters.h"
#include "core/HlpEncoding.h"
#include "core/HlpHashLibException.h"

#include <bit>
#include <cstring>

namespace HashLib {

THashResult::THashResult(const uint8_t* AHash, size_t ALength) : Length(ALength)
{
    if (ALength > kInlineSize)
        Heap.assign(AHash, AHash + ALength);
    else if (ALength > 0)
        std::memcpy(Inline, AHash, ALength);
}

THashResult::THashResult(const TBytes& AHash) : THashResult(AHash.data(), AHash.size()) {}

THashResult::THashResult(uint64_t AHash) : Length(8) { Bits::StoreBE64(Inline, AHash); }

THashResult::THashResult(int32_t AHash) : Length(4) { Bits::StoreBE32(Inline, static_cast<uint32_t>(AHash)); }

void THashResult::CheckSize(size_t ASize) const
{
    if (Length != ASize)
        throw EInvalidOperationHashLibException(FormatMessageText(
            SDifferingSizeOfByteArrayAndIntType, {std::to_string(Length), std::to_string(ASize)}));
}

uint8_t THashResult::GetUInt8() const
{
    CheckSize(1);
    return Data()[0];
}
uint16_t THashResult::GetUInt16() const
{
    CheckSize(2);
    return static_cast<uint16_t>((Data()[0] << 8) | Data()[1]);
}
uint32_t THashResult::GetUInt32() const
{
    CheckSize(4);
    return Bits::LoadBE32(Data());
}
int32_t THashResult::GetInt32() const
{
    CheckSize(4);
    return static_cast<int32_t>(Bits::LoadBE32(Data()));
}
uint64_t THashResult::GetUInt64() const
{
    CheckSize(8);
    return Bits::LoadBE64(Data());
}

std::string THashResult::ToString(bool AGroup) const
{
    return TConverters::ConvertBytesToHexString(Data(), Length, AGroup);
}

bool THashResult::CompareTo(const IHashResultPtr& AOther) const
{
    return TArrayOps::ConstantTimeAreEqual(AOther ? AOther->GetBytes() : TBytes(), GetBytes());
}

uint32_t THashResult::GetHashCode() const
{
    std::string text = TConverters::ConvertBytesToString(GetBytes(), TEncoding::UTF8());
    std::string b64 = TBase64::Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint32_t h = 0;
    for (char c : b64) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        h = std::rotl(h, 5) ^ static_cast<uint8_t>(c);
    }
    return h;
}

} // namespace HashLib
