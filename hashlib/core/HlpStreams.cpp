#include "core/HlpStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HashLib {

namespace {
std::string ErrnoText(int AError) { return std::strerror(AError); }
} // namespace

bool FileExists(const std::string& AFileName)
{
    struct stat st {};
    return ::stat(AFileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

TFileStream::TFileStream(const std::string& AFileName) : FFileName(AFileName)
{
    FHandle = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (FHandle < 0)
        throw EFOpenError("Cannot open file \"" + AFileName + "\": " + ErrnoText(errno));
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::GetPosition() const
{
    return ::lseek(FHandle, 0, SEEK_CUR);
}

int64_t TFileStream::GetSize() const
{
    struct stat st {};
    if (::fstat(FHandle, &st) != 0)
        throw EStreamError("Cannot get size of \"" + FFileName + "\": " + ErrnoText(errno));
    return st.st_size;
}

int64_t TFileStream::Read(void* ABuffer, int64_t ACount)
{
    auto* p = static_cast<uint8_t*>(ABuffer);
    int64_t done = 0;
    while (done < ACount) {
        ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(ACount - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EStreamError("Read error on \"" + FFileName + "\": " + ErrnoText(errno));
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t AOffset)
{
    return ::lseek(FHandle, AOffset, SEEK_SET);
}

int64_t TMemoryStream::Read(void* ABuffer, int64_t ACount)
{
    int64_t avail = std::max<int64_t>(0, GetSize() - FPosition);
    int64_t n = std::min(avail, std::max<int64_t>(0, ACount));
    if (n > 0) std::memcpy(ABuffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Seek(int64_t AOffset)
{
    FPosition = std::max<int64_t>(0, AOffset);
    return FPosition;
}

void TMemoryStream::Write(const void* ABuffer, int64_t ACount)
{
    if (ACount <= 0) return;
    size_t end = static_cast<size_t>(FPosition + ACount);
    if (end > FData.size()) FData.resize(end);
    std::memcpy(FData.data() + FPosition, ABuffer, static_cast<size_t>(ACount));
    FPosition += ACount;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

int64_t TStdStream::GetPosition() const
{
    return static_cast<int64_t>(FStream.tellg());
}

int64_t TStdStream::GetSize() const
{
    FStream.clear();
    auto here = FStream.tellg();
    FStream.seekg(0, std::ios::end);
    auto end = FStream.tellg();
    FStream.seekg(here);
    if (here < 0 || end < 0) throw EStreamError("Stream is not seekable");
    return static_cast<int64_t>(end);
}

int64_t TStdStream::Read(void* ABuffer, int64_t ACount)
{
    FStream.read(static_cast<char*>(ABuffer), ACount);
    int64_t n = FStream.gcount();
    if (FStream.eof()) FStream.clear(); // a short read is the end, not an error
    if (FStream.bad()) throw EStreamError("Read error on stream");
    return n;
}

int64_t TStdStream::Seek(int64_t AOffset)
{
    FStream.clear();
    FStream.seekg(AOffset);
    return GetPosition();
}

} // namespace HashLib
