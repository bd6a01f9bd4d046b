#include "core/HlpIHashWithKey.h"

namespace HashLib {

bool TakeKey(const TBytes& AValue, const Nullable<int32_t>& AKeyLength, const char* AMessage)
{
    if (AValue.empty()) return false;
    if (AValue.size() != static_cast<size_t>(AKeyLength.GetValue()))
        throw EArgumentHashLibException(FormatMessageText(AMessage, {std::to_string(AKeyLength.GetValue())}));
    return true;
}

TBytes KeyBytesLE(uint64_t AValue, int32_t ALength)
{
    TBytes key(static_cast<size_t>(ALength));
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(AValue >> (8 * i));
    return key;
}

} // namespace HashLib
