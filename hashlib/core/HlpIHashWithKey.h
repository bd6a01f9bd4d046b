#pragma once
// IHashWithKey: IHash plus the key of a keyed (seeded) hash. A key set with
// SetKey takes effect at the next Initialize; the message in progress keeps
// the key it started with.
#include "core/HlpIHash.h"
#include "core/HlpNullable.h"

namespace HashLib {

class IHashWithKey : public virtual IHash {
public:
    /// A new array of KeyLength bytes.
    virtual TBytes GetKey() const = 0;
    /// An empty array restores the default key; any other length than
    /// KeyLength raises EArgumentHashLibException and keeps the key.
    virtual void SetKey(const TBytes& AValue) = 0;
    virtual Nullable<int32_t> GetKeyLength() const = 0;
};

using IHashWithKeyPtr = std::shared_ptr<IHashWithKey>;

/// The checks every SetKey starts with: false for an empty AValue (restore
/// the default), true for a key of the required length; any other length
/// raises EArgumentHashLibException with AMessage ("... %d") naming it.
bool TakeKey(const TBytes& AValue, const Nullable<int32_t>& AKeyLength, const char* AMessage);

} // namespace HashLib
