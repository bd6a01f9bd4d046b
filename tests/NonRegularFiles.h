#pragma once
// Files with no end to hash: a named pipe and the kernel's endless devices,
// with the reason the file road gives for refusing each.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A reader stuck in the open of a named pipe is let go after a while, so
// that a fault shows as a failed check instead of a test that never ends.

class TPipeRescue {
public:
    explicit TPipeRescue(std::string APath, int AMilliseconds = 10000)
        : FPath(std::move(APath)), FThread([this, AMilliseconds] {
              const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
              while (!FDone && std::chrono::steady_clock::now() < end)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (FDone) return;
              const int fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          })
    {
    }
    ~TPipeRescue()
    {
        FDone = true;
        FThread.join();
    }
    TPipeRescue(const TPipeRescue&) = delete;
    TPipeRescue& operator=(const TPipeRescue&) = delete;

private:
    std::string FPath;
    std::atomic<bool> FDone{false};
    std::thread FThread;
};

/// Makes a named pipe; false when it cannot.
inline bool MakeFifo(const std::string& APath) { return ::mkfifo(APath.c_str(), 0600) == 0; }

struct TNonRegularFile {
    std::string Path;
    const char* Reason;
};

/// The pipe at AFifo (made by the caller) and the character devices that
/// never end or are always empty.
inline std::vector<TNonRegularFile> NonRegularFiles(const std::string& AFifo)
{
    return {
        {AFifo, "not a regular file (a pipe)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {"/dev/null", "not a regular file (a character device)"},
        {"/dev/urandom", "not a regular file (a character device)"},
    };
}
