/*
 * Implements the byte streams the hashes read from: a POSIX file reader, an in-memory stream and
 * an adapter over std::istream. A file is opened only if it is regular, checked by name before the
 * open and on the descriptor after it. A file that reports size 0 is read whole into FContent at
 * construction, and its reads, seeks and size are then served from memory through FPosition. Any
 * other file is read and positioned through its descriptor.
 */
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
    // True for anything but a directory, pipes and devices included.
    return ::stat(AFileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {
std::string NotRegularReason(mode_t AMode)
{
    if (S_ISDIR(AMode)) return ErrnoText(EISDIR);
    if (S_ISFIFO(AMode)) return "not a regular file (a pipe)";
    if (S_ISCHR(AMode)) return "not a regular file (a character device)";
    if (S_ISBLK(AMode)) return "not a regular file (a block device)";
    if (S_ISSOCK(AMode)) return "not a regular file (a socket)";
    return "not a regular file";
}

[[noreturn]] void RefuseOpen(const std::string& AFileName, const std::string& AReason)
{
    throw EFOpenError("Cannot open file \"" + AFileName + "\": " + AReason);
}
} // namespace

int OpenRegularFile(const std::string& AFileName, int AFlags)
{
    // Looked at before the open: opening a pipe would wait for (or release)
    // a writer, and opening a device may act on it.
    struct stat st {};
    // If stat fails, the code falls through to open, which reports the errno.
    if (::stat(AFileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) RefuseOpen(AFileName, NotRegularReason(st.st_mode));
    // Non-blocking, in case the name is swapped for a pipe in between.
    const int fd = ::open(AFileName.c_str(), AFlags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // A failed open reports its errno text.
    if (fd < 0) RefuseOpen(AFileName, ErrnoText(errno));
    struct stat opened {};
    // The descriptor is checked again because the name may point elsewhere by the time of the
    // open.
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        RefuseOpen(AFileName, ErrnoText(error));
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        RefuseOpen(AFileName, NotRegularReason(opened.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking mode is restored so later reads wait normally; if F_GETFL fails, the flags stay as
    // they are.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

TFileStream::TFileStream(const std::string& AFileName) : FFileName(AFileName)
{
    FHandle = OpenRegularFile(AFileName, O_RDONLY);
    struct stat st {};
    // Only a file reporting size 0 is loaded. The handle is closed here because a destructor does
    // not run after a constructor throws.
    if (::fstat(FHandle, &st) == 0 && st.st_size == 0) {
        try {
            LoadUnsized();
        } catch (...) {
            ::close(FHandle);
            throw;
        }
    }
}

// A kernel file computes its content when read and reports no size; taking
// the size as given would hash the empty message instead.
void TFileStream::LoadUnsized()
{
    const int flags = ::fcntl(FHandle, F_GETFL);
    if (flags >= 0) ::fcntl(FHandle, F_SETFL, flags | O_NONBLOCK); // never wait for data
    constexpr size_t kStep = 65536;
    for (;;) {
        const size_t have = FContent.size();
        // Checked before each read, so the error comes once more than kMaxUnsizedFile bytes are
        // held.
        if (static_cast<int64_t>(have) > kMaxUnsizedFile)
            throw EStreamError("Cannot read file \"" + FFileName + "\": it reports no size and holds more than " +
                               std::to_string(kMaxUnsizedFile >> 20) + " MiB");
        // The buffer grows by one step, the read fills its tail, and a failure or short read trims
        // it back.
        FContent.resize(have + kStep);
        const ssize_t n = ::read(FHandle, FContent.data() + have, kStep);
        if (n < 0) {
            FContent.resize(have);
            // An interrupted read is retried.
            if (errno == EINTR) continue;
            // With O_NONBLOCK set, a file with no data ready is reported instead of waited on.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                throw EStreamError("Cannot read file \"" + FFileName + "\": it reports no size and would wait for data");
            throw EStreamError("Read error on \"" + FFileName + "\": " + ErrnoText(errno));
        }
        FContent.resize(have + static_cast<size_t>(n));
        if (n == 0) break;
    }
    // Frees the slack left by the last step.
    FContent.shrink_to_fit();
    // From here on, Read, Seek, GetSize and GetPosition use FContent.
    FUnsized = true;
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::GetPosition() const
{
    if (FUnsized) return FPosition;
    // lseek returns -1 on error.
    return ::lseek(FHandle, 0, SEEK_CUR);
}

int64_t TFileStream::GetSize() const
{
    if (FUnsized) return static_cast<int64_t>(FContent.size());
    struct stat st {};
    if (::fstat(FHandle, &st) != 0)
        throw EStreamError("Cannot get size of \"" + FFileName + "\": " + ErrnoText(errno));
    return st.st_size;
}

int64_t TFileStream::Read(void* ABuffer, int64_t ACount)
{
    if (FUnsized) {
        // The bytes left past FPosition, limited to [0, ACount]. For example, with 100 bytes held,
        // position 90 and ACount 64, this gives 10.
        const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(FContent.size()) - FPosition, 0, std::max<int64_t>(0, ACount));
        if (n > 0) std::memcpy(ABuffer, FContent.data() + FPosition, static_cast<size_t>(n));
        FPosition += n;
        return n;
    }
    auto* p = static_cast<uint8_t*>(ABuffer);
    int64_t done = 0;
    // read may return fewer bytes than asked, so the loop runs until ACount bytes are read or the
    // file ends.
    while (done < ACount) {
        ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(ACount - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EStreamError("Read error on \"" + FFileName + "\": " + ErrnoText(errno));
        }
        if (n == 0) {
            // Cut behind what was read already (shortened while read): what
            // was read is no longer the file's, and stopping here would give
            // the digest of bytes the file does not hold.
            struct stat st {};
            if (::fstat(FHandle, &st) == 0 && ::lseek(FHandle, 0, SEEK_CUR) > st.st_size)
                throw EStreamError("Read error on \"" + FFileName + "\": the file was shortened while it was read");
            break;
        }
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t AOffset)
{
    if (FUnsized) {
        if (AOffset < 0) return -1; // as lseek refuses it
        // A position past the end is accepted; Read then returns 0.
        FPosition = AOffset;
        return FPosition;
    }
    return ::lseek(FHandle, AOffset, SEEK_SET);
}

int64_t TMemoryStream::Read(void* ABuffer, int64_t ACount)
{
    // A position past the end leaves zero bytes to read.
    int64_t avail = std::max<int64_t>(0, GetSize() - FPosition);
    int64_t n = std::min(avail, std::max<int64_t>(0, ACount));
    if (n > 0) std::memcpy(ABuffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Seek(int64_t AOffset)
{
    // A negative offset becomes 0.
    FPosition = std::max<int64_t>(0, AOffset);
    return FPosition;
}

void TMemoryStream::Write(const void* ABuffer, int64_t ACount)
{
    if (ACount <= 0) return;
    size_t end = static_cast<size_t>(FPosition + ACount);
    // A write past the end grows the data to fit.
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
    // Clears flags left by an earlier read so that tellg and seekg are not refused.
    FStream.clear();
    auto here = FStream.tellg();
    FStream.seekg(0, std::ios::end);
    auto end = FStream.tellg();
    // Restores the caller's position after measuring.
    FStream.seekg(here);
    // tellg gives -1 on a stream that cannot seek.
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
    // Clears flags left by an earlier read so that the seek is not refused.
    FStream.clear();
    FStream.seekg(AOffset);
    return GetPosition();
}

} // namespace HashLib
