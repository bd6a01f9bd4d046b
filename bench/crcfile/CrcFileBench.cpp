// The program's two CRC entries on a large page-cached file, beside
// `rhash --crc32` and the loop the CRC-32 entry had before (zlib's crc32 per
// 128-byte piece), in turns within one run. Prints GB/s (10^9 bytes per
// second) medians and the ratios to rhash.
//
//     quillsum_crc_bench [MiB] [turns]     (default 256 MiB, 5 turns)
#include "Crc.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The current environment is handed to posix_spawnp, so rhash runs with the caller's PATH and
// settings.
extern char** environ;

namespace {

// The earlier CRC-32 loop: 64 KiB reads, zlib's crc32 on each 128 bytes.
uint32_t ZlibPieceLoop(const std::string& AFileName)
{
    // If the file cannot be opened the result is 0, which cannot be told apart from the CRC of an
    // empty file.
    const int fd = open(AFileName.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    std::vector<uint8_t> block(65536);
    // crc32(0, nullptr, 0) returns zlib's starting value for a new CRC.
    uLong crc = crc32(0, nullptr, 0);
    ssize_t n;
    // Each read is split into 128-byte pieces, and the last piece of a short read is shorter: n =
    // 300 gives pieces of 128, 128 and 44.
    while ((n = read(fd, block.data(), block.size())) > 0)
        for (ssize_t at = 0; at < n; at += 128)
            crc = crc32(crc, block.data() + at, static_cast<uInt>(std::min<ssize_t>(128, n - at)));
    close(fd);
    return static_cast<uint32_t>(crc);
}

// rhash's answer for the file, and the time its whole run takes.
std::string RunRhash(const std::string& AFileName)
{
    int pipefd[2];
    if (pipe(pipefd) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end, and the child's copy of the read end is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    const char* argv[] = {"rhash", "--crc32", "--simple", AFileName.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "rhash", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end before reading; otherwise read would never see end of file
    // after rhash exits.
    close(pipefd[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipefd[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(pipefd[0]);
    // A failed spawn yields an empty string, which main reports as "rhash not found". The pipe has
    // already been drained and closed by this point.
    if (rc != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    // With --simple, the hash comes first and is followed by a space. Everything before the first
    // space is kept, or the whole output if there is no space.
    return out.substr(0, out.find(' '));
}

double Seconds(const std::function<void()>& AWork)
{
    const auto start = std::chrono::steady_clock::now();
    AWork();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// With an even count, the two middle values are averaged: {1, 4, 2, 3} sorts to 1 2 3 4 and gives
// 2.5. main never passes an empty vector, since turns is at least 1.
double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    const size_t n = AValues.size();
    return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // strtol returns 0 for text that is not a number, and the check below then rejects it.
    const long mib = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 256;
    const int turns = argc > 2 ? std::atoi(argv[2]) : 5;
    if (mib < 1 || turns < 1) {
        std::fprintf(stderr, "usage: %s [MiB] [turns]\n", argv[0]);
        return 1;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillsum-crc-bench.bin";
    // 256 MiB shifted by 20 gives 268435456 bytes.
    const size_t size = static_cast<size_t>(mib) << 20;
    {
        std::vector<uint8_t> chunk(1 << 20);
        // The bytes come from a fixed formula of the index, so the file's content, and so its
        // CRCs, are the same on every run.
        for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::perror(path.c_str());
            return 1;
        }
        // Whole 1 MiB chunks are written until done reaches size. size is a whole number of MiB,
        // so the file is exactly size bytes.
        for (size_t done = 0; done < size; done += chunk.size()) std::fwrite(chunk.data(), 1, chunk.size(), f);
        std::fclose(f);
    }

    uint32_t ours32 = 0, zlib32 = 0;
    uint64_t ours64 = 0;
    std::string rhash;
    // This first pass's result is discarded; it only loads the file into the page cache.
    ZlibPieceLoop(path); // into the page cache
    std::vector<double> tOurs32, tOurs64, tZlib, tRhash;
    // Each turn runs the four contenders in the same order, so each sees the same cache state from
    // one turn to the next.
    for (int turn = 0; turn < turns; ++turn) {
        tOurs32.push_back(Seconds([&] { ours32 = FileCrc32(path); }));
        tOurs64.push_back(Seconds([&] { ours64 = FileCrc64(path); }));
        tZlib.push_back(Seconds([&] { zlib32 = ZlibPieceLoop(path); }));
        tRhash.push_back(Seconds([&] { rhash = RunRhash(path); }));
    }
    std::remove(path.c_str());

    char ours32Text[16];
    // Eight lower-case hex digits, the form compared against rhash's text below.
    std::snprintf(ours32Text, sizeof ours32Text, "%08x", ours32);
    const double rhashTime = Median(tRhash);
    const auto line = [&](const char* AName, const std::vector<double>& ATimes, const char* ANote) {
        const double t = Median(ATimes);
        // Throughput is size / t / 10^9. For example, 268435456 bytes in 0.1 s gives 2.68 GB/s.
        // The ratio rhashTime / t is above 1 when the entry beats rhash.
        std::printf("%-30s %8.2f GB/s  %5.2f x rhash  %s\n", AName, static_cast<double>(size) / t / 1e9,
                    rhashTime / t, ANote);
    };
    std::printf("%ld MiB page-cached file, medians of %d turns\n", mib, turns);
    // Only the last turn's CRC values are compared.
    line("FileCrc32 (ISA-L)", tOurs32, ours32 == zlib32 ? "" : "DIFFERS FROM ZLIB");
    line("FileCrc64 (ISA-L)", tOurs64, "");
    line("previous loop (zlib crc32)", tZlib, "");
    line("rhash --crc32 (whole process)", tRhash, rhash.empty() ? "rhash not found" : rhash == ours32Text ? "" : "DIFFERS");
    std::printf("CRC-32 %s, CRC-64 %016llx\n", ours32Text, static_cast<unsigned long long>(ours64));
    return 0;
}
