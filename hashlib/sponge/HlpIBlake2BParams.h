#pragma once
// The BLAKE2b configuration (digest size, key, salt, personalisation) and
// tree configuration that a TBlake2B object reads at every Initialize.
// Both are shared by reference: a change reaches every object holding them
// at its next Initialize. An empty array means none.
#include "core/HlpHashLibTypes.h"

#include <cstdint>
#include <memory>

namespace HashLib {

class IBlake2BConfig;
class IBlake2BTreeConfig;
using IBlake2BConfigPtr = std::shared_ptr<IBlake2BConfig>;
using IBlake2BTreeConfigPtr = std::shared_ptr<IBlake2BTreeConfig>;

/// {176861A3-B06E-4CA3-A1BB-DDEAFF40BFE1}
class IBlake2BConfig {
public:
    virtual ~IBlake2BConfig() = default;
    /// The stored arrays themselves, not copies.
    virtual const TBytes& GetPersonalisation() const = 0;
    virtual void SetPersonalisation(const TBytes& AValue) = 0;
    virtual const TBytes& GetSalt() const = 0;
    virtual void SetSalt(const TBytes& AValue) = 0;
    virtual const TBytes& GetKey() const = 0;
    virtual void SetKey(const TBytes& AValue) = 0;
    virtual int32_t GetHashSize() const = 0;
    virtual void SetHashSize(int32_t AValue) = 0;
    virtual IBlake2BConfigPtr Clone() const = 0;
    /// Overwrites the key's bytes with zeros; its length stays.
    virtual void Clear() = 0;
};

/// {3EFB1A70-4478-4375-BAF6-EF17B3673DA8}
class IBlake2BTreeConfig {
public:
    virtual ~IBlake2BTreeConfig() = default;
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
    virtual IBlake2BTreeConfigPtr Clone() const = 0;
};

} // namespace HashLib
