#pragma once
// An immutable digest: its bytes, integer views, hexadecimal text,
// constant-time comparison and a hash code.
#include "core/HlpBits.h"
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

// Results come and go once per message; their blocks (a result with its
// shared count) are kept for reuse, a few per thread, instead of going back
// to the heap each time. A result may be released on any thread.
namespace HashResultBlocks {
void* Allocate(size_t ASize);
void Free(void* ABlock, size_t ASize) noexcept;

template <typename T>
struct TAllocator {
    using value_type = T;
    TAllocator() = default;
    template <typename U>
    TAllocator(const TAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t ACount) { return static_cast<T*>(Allocate(ACount * sizeof(T))); }
    void deallocate(T* ABlock, size_t ACount) noexcept { Free(ABlock, ACount * sizeof(T)); }
    template <typename U>
    bool operator==(const TAllocator<U>&) const noexcept
    {
        return true;
    }
};
} // namespace HashResultBlocks

class THashResult final : public IHashResult {
    struct TInPlace {};

public:
    static constexpr const char* SDifferingSizeOfByteArrayAndIntType =
        "The size of the byte array (%0:d) and integer type (%1:d) have to match.";

    explicit THashResult(const TBytes& AHash);
    THashResult(const uint8_t* AHash, size_t ALength);
    /// 8 bytes, most significant first.
    explicit THashResult(uint64_t AHash);
    /// 4 bytes, most significant first (two's complement bits).
    explicit THashResult(int32_t AHash);
    /// For Make only (the tag is private): storage for ALength bytes.
    THashResult(TInPlace, size_t ALength)
        : Length(ALength), Heap(ALength > kInlineSize ? new uint8_t[ALength] : nullptr)
    {
    }

    /// A digest of ALength bytes that AFill(uint8_t* AOutput) writes straight
    /// into the result's own storage, before anyone else can see it: no copy,
    /// and one allocation at most (none when a kept block is reused).
    template <typename TFill>
    static IHashResultPtr Make(size_t ALength, TFill&& AFill)
    {
        auto result =
            std::allocate_shared<THashResult>(HashResultBlocks::TAllocator<THashResult>(), TInPlace{}, ALength);
        AFill(result->Storage());
        return result;
    }

    /// As the constructors from integers, through Make.
    static IHashResultPtr MakeUInt64(uint64_t AHash)
    {
        return Make(8, [AHash](uint8_t* AOutput) { Bits::StoreBE64(AOutput, AHash); });
    }
    static IHashResultPtr MakeInt32(int32_t AHash)
    {
        return Make(4, [AHash](uint8_t* AOutput) { Bits::StoreBE32(AOutput, static_cast<uint32_t>(AHash)); });
    }

    TBytes GetBytes() const override { return TBytes(Data(), Data() + Length); }
    uint8_t GetUInt8() const override;
    uint16_t GetUInt16() const override;
    uint32_t GetUInt32() const override;
    int32_t GetInt32() const override;
    uint64_t GetUInt64() const override;
    std::string ToString(bool AGroup = false) const override;
    bool CompareTo(const IHashResultPtr& AOther) const override;
    uint32_t GetHashCode() const override;

    const uint8_t* Data() const { return Length > kInlineSize ? Heap.get() : Inline; }
    size_t Size() const { return Length; }

private:
    void CheckSize(size_t ASize) const;

    uint8_t* Storage() { return Length > kInlineSize ? Heap.get() : Inline; }

    // Every digest of the library fits inline, so a result is one allocation
    // (its own, made by make_shared); longer ones keep a heap copy.
    static constexpr size_t kInlineSize = 64;
    uint8_t Inline[kInlineSize];
    size_t Length;
    std::unique_ptr<uint8_t[]> Heap;
};

} // namespace HashLib
