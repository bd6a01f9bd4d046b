#pragma once
// The shape of the BLAKE2b and BLAKE2s configuration interfaces
// (HlpIBlake2BParams.h, HlpIBlake2SParams.h): the same operations, one
// interface per variant, told apart by ATag.
#include "core/HlpHashLibTypes.h"

#include <cstdint>
#include <memory>

namespace HashLib {

/// Digest size, key, salt and personalisation.
template <class ATag>
class IBlake2ConfigOf {
public:
    virtual ~IBlake2ConfigOf() = default;
    /// The stored arrays themselves, not copies.
    virtual const TBytes& GetPersonalisation() const = 0;
    virtual void SetPersonalisation(const TBytes& AValue) = 0;
    virtual const TBytes& GetSalt() const = 0;
    virtual void SetSalt(const TBytes& AValue) = 0;
    virtual const TBytes& GetKey() const = 0;
    virtual void SetKey(const TBytes& AValue) = 0;
    virtual int32_t GetHashSize() const = 0;
    virtual void SetHashSize(int32_t AValue) = 0;
    virtual std::shared_ptr<IBlake2ConfigOf> Clone() const = 0;
    /// Overwrites the key's bytes with zeros; its length stays.
    virtual void Clear() = 0;
};

/// The tree-hashing parameters.
template <class ATag>
class IBlake2TreeConfigOf {
public:
    virtual ~IBlake2TreeConfigOf() = default;
    virtual uint8_t GetFanOut() const = 0;
    virtual void SetFanOut(uint8_t AValue) = 0;
    virtual uint8_t GetMaxDepth() const = 0;
    virtual void SetMaxDepth(uint8_t AValue) = 0;
    virtual uint8_t GetNodeDepth() const = 0;
    virtual void SetNodeDepth(uint8_t AValue) = 0;
    virtual uint8_t GetInnerHashSize() const = 0;
    virtual void SetInnerHashSize(uint8_t AValue) = 0;
    virtual uint32_t GetLeafSize() const = 0;
    virtual void SetLeafSize(uint32_t AValue) = 0;
    virtual uint64_t GetNodeOffset() const = 0;
    virtual void SetNodeOffset(uint64_t AValue) = 0;
    virtual bool GetIsLastNode() const = 0;
    virtual void SetIsLastNode(bool AValue) = 0;
    virtual std::shared_ptr<IBlake2TreeConfigOf> Clone() const = 0;
};

} // namespace HashLib
