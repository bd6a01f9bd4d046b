#pragma once
// A value-or-nothing record, used for the key length of the keyed hashes.
#include "core/HlpHashLibException.h"

#include <string>
#include <type_traits>

namespace HashLib {

template <typename T>
struct Nullable {
    static constexpr const char* SUnsupportedType =
        "Unsupported Type: Only supports Integers, Int64, Floats and Strings.";
    static constexpr const char* SGetNullValue = "Attempted to get a null value.";

    T Value{};
    bool HasValue = false;
    T DefaultValue{};
    bool HasDefaultValue = false;

    static Nullable Create(T AValue)
    {
        Nullable n;
        n.Value = AValue;
        n.HasValue = true;
        return n;
    }

    /// The value, else the default; a record holding neither raises.
    T GetValue() const
    {
        constexpr bool supported = (std::is_integral_v<T> && !std::is_same_v<T, bool>) ||
                                   std::is_floating_point_v<T> || std::is_same_v<T, std::string>;
        if (!supported) throw EUnsupportedTypeHashLibException(SUnsupportedType);
        if (HasValue) return Value;
        if (HasDefaultValue) return DefaultValue;
        throw ENullReferenceHashLibException(SGetNullValue);
    }
};

} // namespace HashLib
