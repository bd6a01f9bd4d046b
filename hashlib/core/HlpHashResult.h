#pragma once
// An immutable digest: its bytes, integer views, hexadecimal text,
// constant-time comparison and a hash code.
#include "core/HlpHashLibTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace HashLib {

class IHashResult;
using IHashResultPtr = std::shared_ptr<IHashResult>;

class IHashResult {
public:
    virtual ~IHashResult() = default;
    /// A copy of the digest bytes, in the order the algorithm delivers them.
    virtual TBytes GetBytes() const = 0;
    // Integer views, most significant byte first; each requires a digest of
    // exactly its size and raises EInvalidOperationHashLibException otherwise.
    virtual uint8_t GetUInt8() const = 0;
    virtual uint16_t GetUInt16() const = 0;
    virtual uint32_t GetUInt32() const = 0;
    virtual int32_t GetInt32() const = 0;
    virtual uint64_t GetUInt64() const = 0;
    /// Upper-case hexadecimal; AGroup puts "-" between the bytes.
    virtual std::string ToString(bool AGroup = false) const = 0;
    /// Same length and bytes; does not stop at the first difference.
    virtual bool CompareTo(const IHashResultPtr& AOther) const = 0;
    virtual uint32_t GetHashCode() const = 0;
};

class THashResult final : public IHashResult {
public:
    static constexpr const char* SDifferingSizeOfByteArrayAndIntType =
        "The size of the byte array (%0:d) and integer type (%1:d) have to match.";

    explicit THashResult(const TBytes& AHash);
    THashResult(const uint8_t* AHash, size_t ALength);
    /// 8 bytes, most significant first.
    explicit THashResult(uint64_t AHash);
    /// 4 bytes, most significant first (two's complement bits).
    explicit THashResult(int32_t AHash);

    TBytes GetBytes() const override { return TBytes(Data(), Data() + Length); }
    uint8_t GetUInt8() const override;
    uint16_t GetUInt16() const override;
    uint32_t GetUInt32() const override;
    int32_t GetInt32() const override;
    uint64_t GetUInt64() const override;
    std::string ToString(bool AGroup = false) const override;
    bool CompareTo(const IHashResultPtr& AOther) const override;
    uint32_t GetHashCode() const override;

    const uint8_t* Data() const { return Heap.empty() ? Inline : Heap.data(); }
    size_t Size() const { return Length; }

private:
    void CheckSize(size_t ASize) const;

    // Every digest of the library fits inline, so a result is one allocation
    // (its own, made by make_shared); longer ones keep a heap copy.
    static constexpr size_t kInlineSize = 64;
    uint8_t Inline[kInlineSize];
    size_t Length;
    TBytes Heap;
};

} // namespace HashLib
