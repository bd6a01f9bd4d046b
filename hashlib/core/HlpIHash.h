#pragma once
// IHash: the one interface through which every algorithm is used.
// Calling order: Initialize, any number of transforms, TransformFinal (which
// returns the digest and leaves the object initialised again).
#include "core/HlpEncoding.h"
#include "core/HlpHashLibTypes.h"
#include "core/HlpHashResult.h"
#include "core/HlpStreams.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace HashLib {

class IHash;
using IHashPtr = std::shared_ptr<IHash>;

class IHash {
public:
    virtual ~IHash() = default;

    virtual int32_t GetBlockSize() const = 0;
    /// Digest length in bytes.
    virtual int32_t GetHashSize() const = 0;
    /// Chunk size for memory ranges, streams and files.
    virtual int32_t GetBufferSize() const = 0;
    virtual void SetBufferSize(int32_t AValue) = 0;
    virtual std::string GetName() const = 0;

    virtual void Initialize() = 0;
    virtual void TransformString(const std::string& AData, const TEncoding* AEncoding) = 0;
    virtual void TransformBytes(const TBytes& AData) = 0;
    virtual void TransformBytes(const TBytes& AData, int32_t AIndex) = 0;
    virtual void TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength) = 0;
    virtual void TransformUntyped(const void* AData, int64_t ALength) = 0;
    /// From the stream's current position. ALength -1 reads to the stream's
    /// end, its first read of 0 bytes; a stream that ends before position +
    /// ALength >= 0 raises EIndexOutOfRangeHashLibException.
    virtual void TransformStream(TStream* AStream, int64_t ALength = -1) = 0;
    virtual void TransformFile(const std::string& AFileName, int64_t AFrom = 0, int64_t ALength = -1) = 0;
    virtual IHashResultPtr TransformFinal() = 0;

    virtual IHashResultPtr ComputeString(const std::string& AData, const TEncoding* AEncoding) = 0;
    virtual IHashResultPtr ComputeBytes(const TBytes& AData) = 0;
    virtual IHashResultPtr ComputeUntyped(const void* AData, int64_t ALength) = 0;
    virtual IHashResultPtr ComputeStream(TStream* AStream, int64_t ALength = -1) = 0;
    virtual IHashResultPtr ComputeFile(const std::string& AFileName, int64_t AFrom = 0, int64_t ALength = -1) = 0;

    /// An independent deep copy of the running state, including BufferSize.
    virtual IHashPtr Clone() const = 0;

    // Any seekable std::istream can be hashed directly.
    void TransformStream(std::istream& AStream, int64_t ALength = -1)
    {
        TStdStream s(AStream);
        TransformStream(&s, ALength);
    }
    IHashResultPtr ComputeStream(std::istream& AStream, int64_t ALength = -1)
    {
        TStdStream s(AStream);
        return ComputeStream(&s, ALength);
    }
};

// Kind markers: they only classify an algorithm (dynamic_cast from IHash
// tells the kind); nothing in the system depends on them.
struct IHashAlgorithm {};
struct IBlockHash {};
struct IMultipleTransformNonBlock {};
struct IChecksum {};
struct ICryptoNotBuildIn {};
struct IHash32 {};
struct IHash64 {};
struct IHash128 {};

} // namespace HashLib
