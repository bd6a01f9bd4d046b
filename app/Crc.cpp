#include "Crc.h"

#include "core/HlpCpuFeatures.h"
#include "core/HlpStreams.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>
#include <zlib.h>

using namespace HashLib;

namespace {
constexpr uint64_t kReflectedPoly = 0x95AC9329AC4BC9B5ULL;
constexpr int kSlices = 16;

using TCrc64Tables = std::array<std::array<uint64_t, 256>, kSlices>;

// Table k advances a byte through k further zero bytes, so sixteen bytes
// are taken with sixteen independent look-ups.
constexpr TCrc64Tables MakeTables()
{
    TCrc64Tables t{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint64_t r = b;
        for (int i = 0; i < 8; ++i) r = (r & 1) ? (r >> 1) ^ kReflectedPoly : r >> 1;
        t[0][b] = r;
    }
    for (int k = 1; k < kSlices; ++k)
        for (uint32_t b = 0; b < 256; ++b) {
            uint64_t prev = t[k - 1][b];
            t[k][b] = (prev >> 8) ^ t[0][prev & 0xFF];
        }
    return t;
}

constexpr TCrc64Tables kTables = MakeTables();
static_assert(kTables[0][0x80] == kReflectedPoly);

inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v; // little-endian host (x86-64)
}

// Product of two reflected residues mod P; AConst must not be zero.
constexpr uint64_t MulMod(uint64_t AConst, uint64_t AValue)
{
    uint64_t m = uint64_t{1} << 63, product = 0;
    for (;;) {
        if (AConst & m) {
            product ^= AValue;
            if ((AConst & (m - 1)) == 0) break;
        }
        m >>= 1;
        AValue = (AValue & 1) ? (AValue >> 1) ^ kReflectedPoly : AValue >> 1;
    }
    return product;
}

// x^(8 * ABytes) mod P, reflected: moves a register past ABytes zero bytes.
constexpr uint64_t ShiftConst(uint64_t ABytes)
{
    uint64_t power = uint64_t{1} << 55; // x^8
    uint64_t result = uint64_t{1} << 63; // 1
    for (; ABytes; ABytes >>= 1) {
        if (ABytes & 1) result = MulMod(power, result);
        power = MulMod(power, power);
    }
    return result;
}

// Large buffers run as four independent lanes, so the look-ups of one lane
// hide the latency of the others; the lane registers are then joined by
// moving each past the lanes behind it (the register is linear in its
// start value, as it is never inverted).
constexpr size_t kLane = 8192;
constexpr size_t kStripe = 4 * kLane;
constexpr uint64_t kShift1 = ShiftConst(kLane);
constexpr uint64_t kShift2 = ShiftConst(2 * kLane);
constexpr uint64_t kShift3 = ShiftConst(3 * kLane);

inline uint64_t Slice8(uint64_t ACrc, const uint8_t* p)
{
    const auto& t = kTables;
    const uint64_t a = ACrc ^ Load64(p);
    return t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][(a >> 24) & 0xFF] ^
           t[3][(a >> 32) & 0xFF] ^ t[2][(a >> 40) & 0xFF] ^ t[1][(a >> 48) & 0xFF] ^ t[0][a >> 56];
}

constexpr size_t kClmulMin = 128;

bool UseClmul()
{
    static const bool use = TCpuFeatures::HasPCLMUL();
    return use;
}
} // namespace

uint64_t Crc64StepTable(uint64_t ACrc, const uint8_t* ABuffer, size_t ALength)
{
    uint64_t crc = ACrc;
    const uint8_t* p = ABuffer;
    size_t n = ALength;
    const auto& t = kTables;
    while (n >= kStripe) {
        uint64_t c0 = crc, c1 = 0, c2 = 0, c3 = 0;
        for (size_t i = 0; i < kLane; i += 8) {
            c0 = Slice8(c0, p + i);
            c1 = Slice8(c1, p + kLane + i);
            c2 = Slice8(c2, p + 2 * kLane + i);
            c3 = Slice8(c3, p + 3 * kLane + i);
        }
        crc = MulMod(kShift3, c0) ^ MulMod(kShift2, c1) ^ MulMod(kShift1, c2) ^ c3;
        p += kStripe;
        n -= kStripe;
    }
    while (n >= 16) {
        uint64_t a = crc ^ Load64(p);
        uint64_t b = Load64(p + 8);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][(a >> 24) & 0xFF] ^
              t[11][(a >> 32) & 0xFF] ^ t[10][(a >> 40) & 0xFF] ^ t[9][(a >> 48) & 0xFF] ^ t[8][a >> 56] ^
              t[7][b & 0xFF] ^ t[6][(b >> 8) & 0xFF] ^ t[5][(b >> 16) & 0xFF] ^ t[4][(b >> 24) & 0xFF] ^
              t[3][(b >> 32) & 0xFF] ^ t[2][(b >> 40) & 0xFF] ^ t[1][(b >> 48) & 0xFF] ^ t[0][b >> 56];
        p += 16;
        n -= 16;
    }
    while (n--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

uint32_t Crc32Step(uint32_t ACrc, const uint8_t* ABuffer, uint32_t ALength)
{
    return static_cast<uint32_t>(::crc32(ACrc, ABuffer, ALength));
}

uint64_t Crc64Step(uint64_t ACrc, const uint8_t* ABuffer, uint32_t ALength)
{
    if (!ABuffer) return ~uint64_t{0};
    if (ALength >= kClmulMin && UseClmul()) {
        uint8_t folded[16];
        size_t done = crc_detail::Crc64FoldClmul(ACrc, ABuffer, ALength, folded);
        uint64_t crc = Crc64StepTable(0, folded, sizeof folded);
        return Crc64StepTable(crc, ABuffer + done, ALength - done);
    }
    return Crc64StepTable(ACrc, ABuffer, ALength);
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
