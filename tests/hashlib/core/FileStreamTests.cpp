// The file road for what is not a plain file on disk: pipes, devices and
// sockets are refused at once, and kernel files that report no size are
// hashed to their real end.
#include "core/HlpHashLibException.h"
#include "core/HlpStreams.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"
#include "../../NonRegularFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace HashLib;
using namespace testutil;

namespace {

std::string ReadToEnd(const std::string& APath)
{
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Readable(const std::string& APath) { return ::access(APath.c_str(), R_OK) == 0; }

std::string MakeFifo(const TTempDir& ADir, const std::string& AName)
{
    const std::string path = ADir.Path + "/" + AName;
    EXPECT_TRUE(::MakeFifo(path));
    return path;
}

std::string MakeSocket(const TTempDir& ADir)
{
    const std::string path = ADir.Path + "/sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd); // the socket file stays
    return path;
}

void ExpectRefused(const std::string& APath, const std::string& AReason)
{
    SCOPED_TRACE(APath);
    const std::string expected = "Cannot open file \"" + APath + "\": " + AReason;
    const IHashPtr hash = THashFactory::CreateAdler32();
    const std::function<void()> roads[] = {
        [&] { hash->ComputeFile(APath, 0, -1); },
        [&] { hash->ComputeFile(APath, 0, 10); },
        [&] { TFileStream stream(APath); },
        [&] { ::close(OpenRegularFile(APath, O_RDWR)); },
    };
    for (const auto& road : roads) {
        try {
            road();
            ADD_FAILURE() << "not refused";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

} // namespace

TEST(FileStream, PipesDevicesAndSocketsAreRefusedAtOnce)
{
    TTempDir dir;
    const std::string fifo = MakeFifo(dir, "fifo");
    const std::string link = dir.Path + "/link-to-fifo";
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
    const TPipeRescue rescue(fifo);

    std::vector<TNonRegularFile> cases = NonRegularFiles(fifo);
    cases.push_back({link, "not a regular file (a pipe)"});
    cases.push_back({MakeSocket(dir), "not a regular file (a socket)"});
    for (const auto& c : cases)
        ExpectRefused(c.Path, c.Reason);
    // A pipe still exists as a file: the error is not "not found".
    EXPECT_TRUE(FileExists(fifo));
}

TEST(FileStream, BlockDeviceIsRefused)
{
    struct stat st {};
    if (::stat("/dev/loop0", &st) != 0 || !S_ISBLK(st.st_mode)) GTEST_SKIP() << "no block device to look at";
    ExpectRefused("/dev/loop0", "not a regular file (a block device)");
}

TEST(FileStream, WriterWaitingOnAPipeIsNotReleased)
{
    TTempDir dir;
    const std::string fifo = MakeFifo(dir, "fifo");
    std::atomic<bool> opened{false};
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for a reader
        opened = true;
        if (fd >= 0) ::close(fd);
    });
    EXPECT_THROW(THashFactory::CreateAdler32()->ComputeFile(fifo), EFOpenError);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(opened) << "the pipe was opened";
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // let the writer go
    writer.join();
    if (reader >= 0) ::close(reader);
}

TEST(FileStream, KernelFilesWithoutSizeAreHashedToTheirEnd)
{
    // Files whose content does not change between two reads.
    const char* const paths[] = {"/proc/version", "/proc/sys/kernel/ostype", "/proc/self/cmdline",
                                 "/proc/self/environ", "/proc/kallsyms"};
    const IHashPtr hash = THashFactory::CreateAdler32();
    int checked = 0;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        struct stat st {};
        if (!Readable(path) || ::stat(path, &st) != 0 || st.st_size != 0) continue;
        const std::string text = ReadToEnd(path);
        if (text.empty()) continue;
        const TBytes content(text.begin(), text.end());
        ++checked;
        EXPECT_EQ(hash->ComputeFile(path, 0, -1)->ToString(), hash->ComputeBytes(content)->ToString());
        TFileStream stream(path);
        EXPECT_EQ(stream.GetSize(), static_cast<int64_t>(content.size()));
        // A range inside it, one past its end, and a start past its end.
        const size_t from = content.size() / 3, length = content.size() / 2;
        EXPECT_EQ(hash->ComputeFile(path, static_cast<int64_t>(from), static_cast<int64_t>(length))->ToString(),
                  hash->ComputeBytes(TBytes(content.begin() + from, content.begin() + from + length))->ToString());
        EXPECT_THROW(hash->ComputeFile(path, 0, static_cast<int64_t>(content.size()) + 1),
                     EIndexOutOfRangeHashLibException);
        EXPECT_EQ(hash->ComputeFile(path, static_cast<int64_t>(content.size()) + 5, -1)->ToString(),
                  hash->ComputeBytes({})->ToString());
        // Read in small pieces: the same bytes.
        stream.Seek(0);
        std::string pieces;
        char buffer[1000];
        while (const int64_t n = stream.Read(buffer, sizeof buffer)) pieces.append(buffer, static_cast<size_t>(n));
        EXPECT_EQ(pieces, text);
    }
    if (checked == 0) GTEST_SKIP() << "no kernel file readable here";
}

namespace {
// What plain read() calls get from a file, to their first 0, or nothing
// when it cannot be read.
std::optional<std::string> PlainRead(const char* APath)
{
    const int fd = ::open(APath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    if (n < 0) return std::nullopt;
    return text;
}
} // namespace

// Sysfs files announce a page and hold a few bytes (or none): the file and
// stream roads to the end give the digest of what read() gets, as md5sum
// does; a range past what it holds still raises.
TEST(FileStream, KernelFilesHoldingLessThanTheirSizeAreHashedToTheirEnd)
{
    const char* const candidates[] = {
        "/sys/devices/system/cpu/online",  "/sys/devices/system/cpu/possible",
        "/sys/devices/system/cpu/present", "/sys/devices/system/cpu/offline",
        "/sys/devices/system/cpu/kernel_max", "/sys/power/state",
        "/sys/kernel/mm/transparent_hugepage/enabled", "/sys/kernel/mm/transparent_hugepage/defrag",
    };
    const IHashPtr md5 = THashFactory::CreateMD5();
    std::string checked;
    for (const char* path : candidates) {
        SCOPED_TRACE(path);
        struct stat st {};
        const std::optional<std::string> text = PlainRead(path);
        // Only files that hold less than they announce, and the same at
        // every read.
        if (!text || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_size <= static_cast<off_t>(text->size()) || PlainRead(path) != text)
            continue;
        checked += std::string(" ") + path;
        const std::string expected = md5->ComputeBytes(TBytes(text->begin(), text->end()))->ToString();
        EXPECT_EQ(md5->ComputeFile(path, 0, -1)->ToString(), expected);
        TFileStream file(path);
        EXPECT_EQ(md5->ComputeStream(&file)->ToString(), expected);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(md5->ComputeStream(in)->ToString(), expected);
        EXPECT_THROW(md5->ComputeFile(path, 0, static_cast<int64_t>(text->size()) + 1),
                     EIndexOutOfRangeHashLibException);
    }
    if (checked.empty()) GTEST_SKIP() << "no kernel file here holds less than its size announces";
    std::printf("checked:%s\n", checked.c_str());
}

TEST(FileStream, EmptyFileIsStillTheEmptyMessage)
{
    TTempDir dir;
    const std::string path = dir.File("empty", {});
    const IHashPtr hash = THashFactory::CreateAdler32();
    EXPECT_EQ(hash->ComputeFile(path)->ToString(), hash->ComputeBytes({})->ToString());
    EXPECT_EQ(TFileStream(path).GetSize(), 0);
}

TEST(FileStream, SizelessFileBeyondTheLimitIsRefused)
{
    // Eight bytes per page of the address space: far more than the limit.
    const char* path = "/proc/self/pagemap";
    if (!Readable(path)) GTEST_SKIP() << "no page map here";
    try {
        THashFactory::CreateAdler32()->ComputeFile(path);
        FAIL() << "not refused";
    } catch (const EStreamError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("Cannot read file \"") + path + "\": it reports no size and holds more than 64 MiB");
    }
}

// A file cut while it is read: behind the bytes read already it is an
// error, never the digest of bytes the file no longer holds; cut ahead of
// them, reading goes on to the new end.
TEST(FileStream, FileShortenedWhileReadIsAnErrorBehindTheReadBytes)
{
    TTempDir dir;
    const std::string path = dir.File("cut", Mod251(100000));
    std::vector<uint8_t> buffer(100000);
    {
        TFileStream stream(path);
        ASSERT_EQ(stream.Read(buffer.data(), 50000), 50000);
        ASSERT_EQ(::truncate(path.c_str(), 70000), 0);
        EXPECT_EQ(stream.Read(buffer.data(), 50000), 20000);
        EXPECT_EQ(stream.Read(buffer.data(), 50000), 0);
    }
    {
        TFileStream stream(path);
        ASSERT_EQ(stream.Read(buffer.data(), 50000), 50000);
        ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
        try {
            stream.Read(buffer.data(), 50000);
            FAIL() << "no error";
        } catch (const EStreamError& e) {
            EXPECT_EQ(std::string(e.what()), "Read error on \"" + path + "\": the file was shortened while it was read");
        }
    }
}
