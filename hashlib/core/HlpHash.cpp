#include "core/HlpHash.h"

#include "core/HlpConverters.h"
#include "core/HlpHashLibException.h"

#include <algorithm>
#include <cstring>
#include <cxxabi.h>
#include <typeinfo>

namespace HashLib {

namespace {
constexpr int32_t kDefaultChunk = 65536;

// A caller's stream could return any count: one outside 0..AAsked would
// have the bytes outside the buffer hashed.
int64_t CheckedRead(TStream& AStream, uint8_t* ABuffer, int64_t AAsked)
{
    const int64_t n = AStream.Read(ABuffer, AAsked);
    if (n < 0 || n > AAsked)
        throw EIndexOutOfRangeHashLibException(
            FormatMessageText(THash::SStreamReadCountError, {std::to_string(n), std::to_string(AAsked)}));
    return n;
}

// Inputs shorter than BufferSize still read in 64 KiB chunks.
int64_t ChunkSize(int32_t ABufferSize, int64_t AInputLength)
{
    return ABufferSize > AInputLength ? kDefaultChunk : ABufferSize;
}
} // namespace

THash::THash(int32_t AHashSize, int32_t ABlockSize)
    : BufferSize(kDefaultChunk), BlockSize(ABlockSize), HashSize(AHashSize)
{
}

void THash::SetBufferSize(int32_t AValue)
{
    if (AValue <= 0) throw EArgumentHashLibException(SInvalidBufferSize);
    BufferSize = AValue;
}

std::string THash::GetName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void THash::TransformString(const std::string& AData, const TEncoding* AEncoding)
{
    TransformBytes(TConverters::ConvertStringToBytes(AData, AEncoding));
}

// A zero-length call is passed on (a stream's last read may be one), its
// pointer possibly null: an empty vector's data. Each algorithm takes that.
void THash::TransformPieces(const uint8_t* AData, size_t ALength)
{
    if (ALength == 0) {
        TransformPtr(AData, 0);
        return;
    }
    while (ALength > 0) {
        const size_t n = std::min(ALength, kMaxPiece);
        TransformPtr(AData, n);
        AData += n;
        ALength -= n;
    }
}

void THash::TransformBytes(const TBytes& AData) { TransformPieces(AData.data(), AData.size()); }

void THash::TransformBytes(const TBytes& AData, int32_t AIndex)
{
    if (AIndex < 0 || static_cast<size_t>(AIndex) > AData.size())
        throw EArgumentOutOfRangeHashLibException(
            FormatMessageText(SIndexOutOfRange, {std::to_string(AIndex), std::to_string(AData.size())}));
    TransformPieces(AData.data() + AIndex, AData.size() - static_cast<size_t>(AIndex));
}

void THash::TransformBytes(const TBytes& AData, int32_t AIndex, int32_t ALength)
{
    if (AIndex < 0 || ALength < 0 || static_cast<size_t>(AIndex) + static_cast<size_t>(ALength) > AData.size())
        throw EArgumentOutOfRangeHashLibException(FormatMessageText(
            SRangeOutOfRange, {std::to_string(AIndex), std::to_string(ALength), std::to_string(AData.size())}));
    // A length of up to 2^31 - 1 is more than one piece.
    TransformPieces(AData.data() + AIndex, static_cast<size_t>(ALength));
}

// The caller's memory goes to the algorithm as it is: copying it through a
// chunk buffer first would give the same digest, only later.
void THash::TransformUntyped(const void* AData, int64_t ALength)
{
    if (!AData || ALength <= 0) return;
    TransformPieces(static_cast<const uint8_t*>(AData), static_cast<size_t>(ALength));
}

void THash::TransformStream(TStream* AStream, int64_t ALength)
{
    if (!AStream) throw EArgumentNilHashLibException(SAStreamNilError);
    const int64_t size = AStream->GetSize();
    const int64_t position = AStream->GetPosition();
    if (ALength >= 0 && ALength > size - position) throw EIndexOutOfRangeHashLibException(SReadBeyondStreamEndError);
    if (position >= size) return;

    const int64_t chunk = ChunkSize(BufferSize, size);
    TBytes buffer(static_cast<size_t>(chunk));
    if (ALength < 0) {
        // A read may bring less than asked for (a socket, a decompressor):
        // reading goes on until the announced size is absorbed, and past it
        // while reads fill the chunk (a file that grows while it is read).
        // A read of 0 is the end wherever it comes: a kernel file announces
        // a page and holds a few bytes.
        const int64_t left = size - position;
        int64_t total = 0, n;
        do {
            n = CheckedRead(*AStream, buffer.data(), chunk);
            TransformPieces(buffer.data(), static_cast<size_t>(n));
            total += n;
        } while (n == chunk || (n > 0 && total < left));
        return;
    }
    int64_t total = 0;
    while (true) {
        const int64_t n = CheckedRead(*AStream, buffer.data(), chunk);
        if (total + n >= ALength) {
            TransformPieces(buffer.data(), static_cast<size_t>(ALength - total));
            return;
        }
        // A stream that ends before its announced size (a file shortened
        // while read) would otherwise loop for ever.
        if (n == 0) throw EIndexOutOfRangeHashLibException(SReadBeyondStreamEndError);
        TransformPieces(buffer.data(), static_cast<size_t>(n));
        total += n;
    }
}

void THash::TransformFile(const std::string& AFileName, int64_t AFrom, int64_t ALength)
{
    if (!FileExists(AFileName)) throw EArgumentHashLibException(FormatMessageText(SFileNotFound, {AFileName}));
    TFileStream stream(AFileName); // closed by its destructor, error or not
    stream.Seek(AFrom);
    TransformStream(&stream, ALength);
}

IHashResultPtr THash::ComputeString(const std::string& AData, const TEncoding* AEncoding)
{
    return ComputeBytes(TConverters::ConvertStringToBytes(AData, AEncoding));
}

IHashResultPtr THash::ComputeBytes(const TBytes& AData)
{
    Initialize();
    TransformBytes(AData);
    return TransformFinal();
}

IHashResultPtr THash::ComputeUntyped(const void* AData, int64_t ALength)
{
    Initialize();
    TransformUntyped(AData, ALength);
    return TransformFinal();
}

IHashResultPtr THash::ComputeStream(TStream* AStream, int64_t ALength)
{
    Initialize();
    TransformStream(AStream, ALength);
    return TransformFinal();
}

IHashResultPtr THash::ComputeFile(const std::string& AFileName, int64_t AFrom, int64_t ALength)
{
    Initialize();
    TransformFile(AFileName, AFrom, ALength);
    return TransformFinal();
}

IHashPtr THash::Clone() const
{
    throw ENotImplementedHashLibException(FormatMessageText(SCloneNotImplemented, {GetName()}));
}

} // namespace HashLib
