// Loaded into the real program (LD_PRELOAD) by the tests that run it, to do
// what a user cannot time by hand and to see what a user sees:
//   QUILLSUM_PROBE_MESSAGES=file  appends the text of every message box the
//                                 program opens to the file, each ended by
//                                 a line "--";
//   QUILLSUM_PROBE_VANISH=path    removes the file at the first open of the
//                                 path, after every check the program made
//                                 before opening it;
//   QUILLSUM_PROBE_SHRINK=path    cuts the file to 1000 bytes at the first
//                                 read of the path past its first MiB.
// Everything else passes through unchanged.
// Both open and open64 are defined here, so the headers must not map one
// onto the other.
#undef _FILE_OFFSET_BITS
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <typename F>
F Next(const char* AName)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, AName));
}

bool Is(const char* AVariable, const char* APath)
{
    const char* value = std::getenv(AVariable);
    return value && APath && std::strcmp(value, APath) == 0;
}

std::atomic<bool> vanished{false}, shrunk{false};
std::atomic<int> shrinkFd{-1};

mode_t ModeOf(int AFlags, va_list AArgs)
{
    return (AFlags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(AArgs, int)) : 0;
}

using TOpen = int (*)(const char*, int, ...);

int Open(TOpen ANext, const char* APath, int AFlags, mode_t AMode)
{
    if (Is("QUILLSUM_PROBE_VANISH", APath) && !vanished.exchange(true)) ::unlink(APath);
    const int fd = ANext(APath, AFlags, AMode);
    if (fd >= 0 && Is("QUILLSUM_PROBE_SHRINK", APath) && !shrunk) shrinkFd = fd;
    return fd;
}

} // namespace

extern "C" {

int open(const char* APath, int AFlags, ...)
{
    va_list args;
    va_start(args, AFlags);
    const mode_t mode = ModeOf(AFlags, args);
    va_end(args);
    static const auto next = Next<TOpen>("open");
    return Open(next, APath, AFlags, mode);
}

int open64(const char* APath, int AFlags, ...)
{
    va_list args;
    va_start(args, AFlags);
    const mode_t mode = ModeOf(AFlags, args);
    va_end(args);
    static const auto next = Next<TOpen>("open64");
    return Open(next, APath, AFlags, mode);
}

ssize_t read(int AFd, void* ABuffer, size_t ACount)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    if (AFd >= 0 && AFd == shrinkFd && ::lseek(AFd, 0, SEEK_CUR) >= (off_t{1} << 20) && !shrunk.exchange(true)) {
        shrinkFd = -1;
        if (const char* path = std::getenv("QUILLSUM_PROBE_SHRINK")) {
            if (::truncate(path, 1000) != 0) std::perror("probe: truncate");
        }
    }
    return next(AFd, ABuffer, ACount);
}

// The toolkit's message box (wxMessageBox on GTK): its text is the
// primary text of a GtkMessageDialog.
void* gtk_message_dialog_new(void* AParent, int AFlags, int AType, int AButtons, const char* AFormat, ...)
{
    char text[8192] = "";
    if (AFormat) {
        va_list args;
        va_start(args, AFormat);
        std::vsnprintf(text, sizeof text, AFormat, args);
        va_end(args);
    }
    if (const char* log = std::getenv("QUILLSUM_PROBE_MESSAGES")) {
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n--\n", text);
            std::fclose(f);
        }
    }
    static const auto next = Next<void* (*)(void*, int, int, int, const char*, ...)>("gtk_message_dialog_new");
    return next(AParent, AFlags, AType, AButtons, AFormat ? "%s" : nullptr, text);
}

} // extern "C"
