#include "AppTestSupport.h"
#include "CalcHash.h"
#include "Crc.h"
#include "Formatting.h"

#include "core/HlpCpuFeatures.h"
#include "core/HlpStreams.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

using namespace HashLib;

namespace {
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Bit-at-a-time CRC-64, independent of the tables and the folding path.
uint64_t Crc64Bitwise(uint64_t ACrc, const std::string& AData)
{
    for (const char ch : AData) {
        ACrc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) ACrc = (ACrc & 1) ? (ACrc >> 1) ^ 0x95AC9329AC4BC9B5ULL : ACrc >> 1;
    }
    return ACrc;
}
} // namespace

TEST(Crc, StartValues)
{
    EXPECT_EQ(Crc32Step(0, nullptr, 0), 0u);
    EXPECT_EQ(Crc32Step(0x12345678u, nullptr, 100), 0u);
    EXPECT_EQ(Crc64Step(0, nullptr, 0), ~uint64_t{0});
    EXPECT_EQ(Crc64Step(0x1234, nullptr, 100), ~uint64_t{0});
}

// Check values: CRC-32/ISO-HDLC "cbf43926" (the catalogue of parametrised
// CRC algorithms, zlib/PNG), and the CRC-64 with this polynomial, register
// all ones and no final inversion, "caa717168609f281".
TEST(Crc, CheckValues)
{
    const std::string check = "123456789";
    EXPECT_EQ(Crc32Step(Crc32Step(0, nullptr, 0), Bytes(check), 9), 0xCBF43926u);
    EXPECT_EQ(Crc64Step(Crc64Step(0, nullptr, 0), Bytes(check), 9), 0xCAA717168609F281ULL);
    EXPECT_EQ(Crc64Bitwise(~uint64_t{0}, check), 0xCAA717168609F281ULL);
}

TEST(Crc, Crc64MatchesBitwiseForEveryLengthAndSplit)
{
    const std::string data = PatternBytes(1200, 7);
    for (size_t len : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 127u, 128u, 129u, 143u, 144u, 255u, 256u, 257u, 1000u, 1200u}) {
        const std::string part = data.substr(0, len);
        for (uint64_t start : {~uint64_t{0}, uint64_t{0}, uint64_t{0x0123456789ABCDEFULL}}) {
            const uint64_t expected = Crc64Bitwise(start, part);
            EXPECT_EQ(Crc64Step(start, Bytes(part), static_cast<uint32_t>(len)), expected) << len;
            EXPECT_EQ(Crc64StepTable(start, Bytes(part), len), expected) << len;
            // Two pieces, cut at several places.
            for (size_t cut : {size_t{0}, len / 3, len / 2, len}) {
                uint64_t crc = Crc64Step(start, Bytes(part), static_cast<uint32_t>(cut));
                crc = Crc64Step(crc, Bytes(part) + cut, static_cast<uint32_t>(len - cut));
                EXPECT_EQ(crc, expected) << len << " cut " << cut;
            }
        }
    }
}

TEST(Crc, Crc64FourLanePathMatchesBitwise)
{
    // Buffers of 32 KiB and more run as four lanes joined at the end.
    const std::string data = PatternBytes(140000, 11);
    for (size_t len : {32767u, 32768u, 32769u, 65536u + 13u, 140000u}) {
        const std::string part = data.substr(0, len);
        for (uint64_t start : {~uint64_t{0}, uint64_t{0}, uint64_t{0x8000000000000001ULL}}) {
            const uint64_t expected = Crc64Bitwise(start, part);
            EXPECT_EQ(Crc64StepTable(start, Bytes(part), len), expected) << len;
            EXPECT_EQ(Crc64Step(start, Bytes(part), static_cast<uint32_t>(len)), expected) << len;
        }
    }
}

TEST(Crc, Crc64LargeBufferAgreesWithTablePath)
{
    const std::string data = PatternBytes(1 << 20, 3);
    const uint64_t table = Crc64StepTable(~uint64_t{0}, Bytes(data), data.size());
    EXPECT_EQ(Crc64Step(~uint64_t{0}, Bytes(data), static_cast<uint32_t>(data.size())), table);
    if (TCpuFeatures::HasPCLMUL()) {
        uint8_t folded[16];
        const size_t done = crc_detail::Crc64FoldClmul(~uint64_t{0}, Bytes(data), data.size() - 5, folded);
        EXPECT_EQ(done, (data.size() - 5) / 16 * 16);
        uint64_t crc = Crc64StepTable(0, folded, 16);
        crc = Crc64StepTable(crc, Bytes(data) + done, data.size() - done);
        EXPECT_EQ(crc, table);
    }
}

TEST(Crc, Crc32IsZlib)
{
    const std::string data = PatternBytes(5000, 9);
    uint32_t crc = 0;
    for (size_t off = 0; off < data.size(); off += 333)
        crc = Crc32Step(crc, Bytes(data) + off, static_cast<uint32_t>(std::min<size_t>(333, data.size() - off)));
    EXPECT_EQ(crc, static_cast<uint32_t>(::crc32(0, Bytes(data), static_cast<uInt>(data.size()))));
}

TEST(FileCrc, EmptyAndCheckFiles)
{
    TTempDir dir;
    WriteFileBytes(dir.File("empty"), "");
    WriteFileBytes(dir.File("check"), "123456789");
    EXPECT_EQ(FileCrc32(dir.File("empty")), 0u);
    EXPECT_EQ(FileCrc64(dir.File("empty")), ~uint64_t{0});
    EXPECT_EQ(FileCrc32(dir.File("check")), 0xCBF43926u);
    EXPECT_EQ(FileCrc64(dir.File("check")), 0xCAA717168609F281ULL);
    EXPECT_EQ(ComputeEntryText(64, dir.File("empty")), "00000000");
    EXPECT_EQ(ComputeEntryText(73, dir.File("empty")), "ffffffffffffffff");
    EXPECT_EQ(ComputeEntryText(64, dir.File("check")), "cbf43926");
    EXPECT_EQ(ComputeEntryText(73, dir.File("check")), "caa717168609f281");
}

TEST(FileCrc, PieceBoundariesGiveOneCallValue)
{
    TTempDir dir;
    for (size_t len : {1u, 127u, 128u, 129u, 256u, 1000u, 65536u, 65664u, 70000u, 131077u}) {
        const std::string data = PatternBytes(len, static_cast<uint32_t>(len));
        WriteFileBytes(dir.File("f"), data);
        EXPECT_EQ(FileCrc32(dir.File("f")),
                  static_cast<uint32_t>(::crc32(0, Bytes(data), static_cast<uInt>(len)))) << len;
        EXPECT_EQ(FileCrc64(dir.File("f")), Crc64Bitwise(~uint64_t{0}, data)) << len;
    }
}

TEST(FileCrc, MissingFileThrows)
{
    TTempDir dir;
    EXPECT_THROW(FileCrc32(dir.File("missing")), EFOpenError);
    EXPECT_THROW(FileCrc64(dir.File("missing")), EFOpenError);
}

TEST(FileCrc, Crc64WithFifteenDigits)
{
    // A value whose top four bits are zero shows 15 digits, not 16.
    std::string data;
    uint64_t crc = 0;
    for (uint32_t i = 0;; ++i) {
        data.assign(reinterpret_cast<const char*>(&i), sizeof i);
        crc = Crc64Step(~uint64_t{0}, Bytes(data), 4);
        if ((crc >> 60) == 0 && (crc >> 56) != 0) break;
        ASSERT_LT(i, 100000u);
    }
    TTempDir dir;
    WriteFileBytes(dir.File("f"), data);
    const std::string text = ComputeEntryText(73, dir.File("f"));
    EXPECT_EQ(text.size(), 15u);
    EXPECT_EQ(text, LowerHex(crc, 1));
    EXPECT_EQ(LowerHex(0x1234, 8), "00001234");
    EXPECT_EQ(LowerHex(0xABCDEF0123ULL, 8), "abcdef0123");
}
