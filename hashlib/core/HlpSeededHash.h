#pragma once
// Base of the hashes keyed by one integer seed: the key is the seed's bytes,
// least significant first, and the default key is 0.
#include "core/HlpConverters.h"
#include "core/HlpHash.h"
#include "core/HlpIHashWithKey.h"

namespace HashLib {

/// TBase is THash or one of its bases; TSeed is uint32_t or uint64_t.
template <typename TBase, typename TSeed>
class TSeededHash : public TBase, public IHashWithKey {
public:
    static constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
    static constexpr int32_t KeyLength = sizeof(TSeed);

    TBytes GetKey() const override
    {
        TBytes key(KeyLength);
        for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(Key >> (8 * i));
        return key;
    }
    void SetKey(const TBytes& AValue) override
    {
        if (!TakeKey(AValue, GetKeyLength(), SInvalidKeyLength))
            Key = 0;
        else if constexpr (sizeof(TSeed) == 4)
            Key = TConverters::ReadUInt32LE(AValue.data(), 0);
        else
            Key = TConverters::ReadUInt64LE(AValue.data(), 0);
    }
    Nullable<int32_t> GetKeyLength() const override { return Nullable<int32_t>::Create(KeyLength); }

protected:
    using TBase::TBase;

    /// The seed; the running state takes it at Initialize.
    TSeed Key = 0;
};

} // namespace HashLib
