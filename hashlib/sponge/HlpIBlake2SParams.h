#pragma once
// The BLAKE2s configuration (digest size, key, salt, personalisation) and
// tree configuration that a TBlake2S object reads at every Initialize.
// Both are shared by reference: a change reaches every object holding them
// at its next Initialize. An empty array means none.
#include "core/HlpHashLibTypes.h"

#include <cstdint>
#include <memory>

namespace HashLib {

class IBlake2SConfig;
class IBlake2STreeConfig;
using IBlake2SConfigPtr = std::shared_ptr<IBlake2SConfig>;
using IBlake2STreeConfigPtr = std::shared_ptr<IBlake2STreeConfig>;

/// {C78DE94A-0290-467D-BE26-D0AD1639076C}
class IBlake2SConfig {
public:
    virtual ~IBlake2SConfig() = default;
    /// The stored arrays themselves, not copies.
    virtual const TBytes& GetPersonalisation() const = 0;
    virtual void SetPersonalisation(const TBytes& AValue) = 0;
    virtual const TBytes& GetSalt() const = 0;
    virtual void SetSalt(const TBytes& AValue) = 0;
    virtual const TBytes& GetKey() const = 0;
    virtual void SetKey(const TBytes& AValue) = 0;
    virtual int32_t GetHashSize() const = 0;
    virtual void SetHashSize(int32_t AValue) = 0;
    virtual IBlake2SConfigPtr Clone() const = 0;
    /// Overwrites the key's bytes with zeros; its length stays.
    virtual void Clear() = 0;
};

/// {93635D4F-7104-4E4A-BE9B-C608606F620F}
class IBlake2STreeConfig {
public:
    virtual ~IBlake2STreeConfig() = default;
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
    virtual IBlake2STreeConfigPtr Clone() const = 0;
};

} // namespace HashLib
