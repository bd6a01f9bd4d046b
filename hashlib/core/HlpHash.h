#pragma once
// THash: base of every algorithm. It builds all of IHash on the four
// operations each algorithm supplies: Initialize, TransformPtr (the bytes of
// every TransformBytes form, after THash has checked the arguments),
// TransformFinal and Clone.
#include "core/HlpIHash.h"

namespace HashLib {

// IHash is a virtual base: a keyed algorithm is an IHashWithKey as well and
// still has the one IHash.
class THash : public virtual IHash {
public:
    static constexpr const char* SInvalidBufferSize = "BufferSize must be greater than zero";
    static constexpr const char* SAStreamNilError = "AStream cannot be nil";
    static constexpr const char* SReadBeyondStreamEndError = "Cannot read beyond stream end";
    static constexpr const char* SStreamReadCountError = "Stream read returned %d bytes where 0 to %d were asked for";
    static constexpr const char* SFileNotFound = "File \"%s\" not found";
    static constexpr const char* SCloneNotImplemented = "Clone function not implemented for \"%s\" hash";
    static constexpr const char* SIndexOutOfRange = "Index %0:d is outside an array of %1:d bytes";
    static constexpr const char* SRangeOutOfRange =
        "Index %0:d and length %1:d do not lie within an array of %2:d bytes";

    int32_t GetBlockSize() const override { return BlockSize; }
    int32_t GetHashSize() const override { return HashSize; }
    int32_t GetBufferSize() const final { return BufferSize; }
    void SetBufferSize(int32_t AValue) final;
    /// The class name ("TMD5"); a few algorithms append their parameters.
    std::string GetName() const override;

    using IHash::TransformStream;
    using IHash::ComputeStream;
    void TransformString(const std::string& AData, const TEncoding* AEncoding) final;
    /// The whole array, of any length.
    void TransformBytes(const TBytes& AData) final;
    /// From AIndex to the end; 0 <= AIndex <= length, else
    /// EArgumentOutOfRangeHashLibException and nothing is absorbed.
    void TransformBytes(const TBytes& AData, int32_t AIndex) final;
    /// 0 <= AIndex, 0 <= ALength, AIndex + ALength <= length, else
    /// EArgumentOutOfRangeHashLibException and nothing is absorbed.
    void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) final;
    void TransformUntyped(const void* AData, int64_t ALength) final;
    void TransformStream(TStream* AStream, int64_t ALength = -1) final;
    void TransformFile(const std::string& AFileName, int64_t AFrom = 0, int64_t ALength = -1) final;

    IHashResultPtr ComputeString(const std::string& AData, const TEncoding* AEncoding) override;
    IHashResultPtr ComputeBytes(const TBytes& AData) override;
    IHashResultPtr ComputeUntyped(const void* AData, int64_t ALength) final;
    IHashResultPtr ComputeStream(TStream* AStream, int64_t ALength = -1) final;
    IHashResultPtr ComputeFile(const std::string& AFileName, int64_t AFrom = 0, int64_t ALength = -1) final;

    IHashPtr Clone() const override;

protected:
    THash(int32_t AHashSize, int32_t ABlockSize);

    /// Absorbs ALength bytes at AData. Every input operation ends here, with
    /// pieces of at most kMaxPiece bytes, so an algorithm may count them in
    /// 32 bits. ALength may be 0 (AData then may be null): nothing changes.
    virtual void TransformPtr(const uint8_t* AData, size_t ALength) = 0;
    static constexpr size_t kMaxPiece = size_t{1} << 30;
    /// ALength bytes at AData in pieces of at most kMaxPiece.
    void TransformPieces(const uint8_t* AData, size_t ALength);
    THash(const THash&) = default;
    THash& operator=(const THash&) = default;

    // Not part of IHash; nothing checks the value.
    virtual void SetBlockSize(int32_t AValue) { BlockSize = AValue; }
    virtual void SetHashSize(int32_t AValue) { HashSize = AValue; }

    /// Clone helper for algorithms whose copy constructor copies all state.
    template <typename T>
    static IHashPtr CloneOf(const T& ASource)
    {
        IHashPtr copy = std::make_shared<T>(ASource);
        copy->SetBufferSize(ASource.GetBufferSize());
        return copy;
    }

    int32_t BufferSize;
    int32_t BlockSize;
    int32_t HashSize;
};

} // namespace HashLib
