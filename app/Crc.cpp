#include "Crc.h"

#include "core/HlpStreams.h"

#include <isa-l/crc.h>
#include <isa-l/crc64.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace HashLib;

// Both routines are Intel's ISA-L, which picks the fastest code this
// processor runs (carry-less multiply, AVX-512) by itself.
uint32_t Crc32Step(uint32_t ACrc, const uint8_t* ABuffer, uint32_t ALength)
{
    if (ABuffer == nullptr) return 0;
    return crc32_gzip_refl(ACrc, ABuffer, ALength);
}

// ISA-L inverts the register on entry and on exit; inverting around the call
// undoes both, so the register continues as it stands.
uint64_t Crc64Step(uint64_t ACrc, const uint8_t* ABuffer, uint32_t ALength)
{
    if (ABuffer == nullptr) return ~uint64_t{0};
    return ~crc64_jones_refl(~ACrc, ABuffer, ALength);
}

namespace {
// The loops take 128 bytes at a time; this reader fetches the file in large
// blocks underneath, so a piece costs a copy instead of a system call.
class TPieceReader {
public:
    explicit TPieceReader(const std::string& AFileName) : FStream(AFileName), FBlock(kBlockSize) {}

    /// Up to ACount bytes, fewer only at the end of the file.
    size_t Read(uint8_t* ABuffer, size_t ACount)
    {
        size_t done = 0;
        while (done < ACount) {
            if (FPos == FLength) {
                if (FAtEnd) break;
                FLength = static_cast<size_t>(FStream.Read(FBlock.data(), kBlockSize));
                FPos = 0;
                FAtEnd = FLength < kBlockSize;
                if (FLength == 0) break;
            }
            const size_t n = std::min(ACount - done, FLength - FPos);
            std::memcpy(ABuffer + done, FBlock.data() + FPos, n);
            FPos += n;
            done += n;
        }
        return done;
    }

private:
    static constexpr size_t kBlockSize = 65536;
    TFileStream FStream;
    std::vector<uint8_t> FBlock;
    size_t FPos = 0, FLength = 0;
    bool FAtEnd = false;
};

constexpr uint32_t kPieceSize = 128;

// Both loops: the running value starts at the routine's answer for no
// buffer, and a file whose size is a multiple of 128 ends with a call of 0.
template <typename T>
T FileCrc(const std::string& AFileName, T (*AStep)(T, const uint8_t*, uint32_t))
{
    T crc = AStep(0, nullptr, 0);
    TPieceReader reader(AFileName);
    uint8_t buffer[kPieceSize];
    uint32_t n;
    do {
        n = static_cast<uint32_t>(reader.Read(buffer, kPieceSize));
        crc = AStep(crc, buffer, n);
    } while (n == kPieceSize);
    return crc;
}
} // namespace

uint32_t FileCrc32(const std::string& AFileName) { return FileCrc<uint32_t>(AFileName, &Crc32Step); }

uint64_t FileCrc64(const std::string& AFileName) { return FileCrc<uint64_t>(AFileName, &Crc64Step); }
