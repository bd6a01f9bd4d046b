/*
 * Implements the key-length check shared by SetKey methods.
 */
#include "core/HlpIHashWithKey.h"

namespace HashLib {

bool TakeKey(const TBytes& AValue, const Nullable<int32_t>& AKeyLength, const char* AMessage)
{
    if (AValue.empty()) return false;
    // GetValue raises when the length record holds neither a value nor a default.
    if (AValue.size() != static_cast<size_t>(AKeyLength.GetValue()))
        throw EArgumentHashLibException(FormatMessageText(AMessage, {std::to_string(AKeyLength.GetValue())}));
    return true;
}

} // namespace HashLib
