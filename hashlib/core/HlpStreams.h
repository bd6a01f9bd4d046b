#pragma once
// Seekable input streams the library reads from: a file opened read-only,
// a growable memory stream, and an adapter over any std::istream.
#include "core/HlpHashLibTypes.h"

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

namespace HashLib {

/// The run-time library's file errors (open, read, seek).
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TStream {
public:
    virtual ~TStream() = default;
    virtual int64_t GetPosition() const = 0;
    virtual int64_t GetSize() const = 0;
    /// Reads up to ACount bytes; returns the number read (0 at the end).
    virtual int64_t Read(void* ABuffer, int64_t ACount) = 0;
    /// Moves to AOffset bytes from the start; returns the new position.
    virtual int64_t Seek(int64_t AOffset) = 0;
};

/// Opens a regular file with AFlags (O_RDONLY or O_RDWR) and returns its
/// descriptor. A pipe, device, socket or folder is refused with EFOpenError
/// before anything could wait on it: it has no end to hash.
int OpenRegularFile(const std::string& AFileName, int AFlags);

/// A regular file opened for reading only. A file that reports a size of 0
/// (the kernel's /proc and /sys files) is read to its real end at open and
/// served from memory, up to kMaxUnsizedFile bytes; beyond that, or when it
/// would wait for data, the open fails with EStreamError.
class TFileStream final : public TStream {
public:
    explicit TFileStream(const std::string& AFileName);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t GetPosition() const override;
    int64_t GetSize() const override;
    int64_t Read(void* ABuffer, int64_t ACount) override;
    int64_t Seek(int64_t AOffset) override;

    static constexpr int64_t kMaxUnsizedFile = 64 * 1024 * 1024;

private:
    void LoadUnsized();

    int FHandle = -1;
    std::string FFileName;
    bool FUnsized = false;
    TBytes FContent; // the whole file, when it reports no size
    int64_t FPosition = 0;
};

/// A growable in-memory stream.
class TMemoryStream final : public TStream {
public:
    int64_t GetPosition() const override { return FPosition; }
    int64_t GetSize() const override { return static_cast<int64_t>(FData.size()); }
    int64_t Read(void* ABuffer, int64_t ACount) override;
    int64_t Seek(int64_t AOffset) override;
    void Write(const void* ABuffer, int64_t ACount);
    void Clear();
    const TBytes& Data() const { return FData; }

private:
    TBytes FData;
    int64_t FPosition = 0;
};

/// Lets any seekable std::istream be hashed without an adapter of the caller's.
class TStdStream final : public TStream {
public:
    explicit TStdStream(std::istream& AStream) : FStream(AStream) {}
    int64_t GetPosition() const override;
    int64_t GetSize() const override;
    int64_t Read(void* ABuffer, int64_t ACount) override;
    int64_t Seek(int64_t AOffset) override;

private:
    std::istream& FStream;
};

/// True when the path exists and is not a folder; links are followed.
bool FileExists(const std::string& AFileName);

} // namespace HashLib
