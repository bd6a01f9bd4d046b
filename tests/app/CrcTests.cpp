/*
 * Checks the CRC-32 and CRC-64 steps, the whole-file CRC functions and the entry text against
 * independent values: zlib's crc32, a bit-at-a-time CRC-64 defined here, the nine-byte check
 * string and each ISA-L variant this processor can run. Crc32Step and Crc64Step carry a running
 * value from call to call, so several tests feed the same data in pieces and expect the value one
 * call gives. A null data pointer yields the start value, which the tests use to begin each chain.
 * The file tests write temporary files through TTempDir and compare FileCrc32, FileCrc64 and
 * ComputeEntryText with the same references.
 */
#include "AppTestSupport.h"
#include "CalcHash.h"
#include "Crc.h"
#include "Formatting.h"

#include "core/HlpStreams.h"

#include <gtest/gtest.h>
#include <isa-l/crc.h>
#include <isa-l/crc64.h>
#include <zlib.h>

#include <cstring>

using namespace HashLib;

extern "C" {
// Variants ISA-L exports without declaring them in its headers.
uint32_t crc32_gzip_refl_by8(uint32_t, const uint8_t*, uint64_t);
uint32_t crc32_gzip_refl_by16_10(uint32_t, const uint8_t*, uint64_t);
uint64_t crc64_jones_refl_by16_10(uint64_t, const uint8_t*, uint64_t);
}

namespace {
// The base variants take a non-const buffer; they do not write to it.
uint32_t IsalCrc32Base(uint32_t ACrc, const uint8_t* AData, uint64_t ALength)
{
    return crc32_gzip_refl_base(ACrc, const_cast<uint8_t*>(AData), ALength);
}
uint64_t IsalCrc64Base(uint64_t ACrc, const uint8_t* AData, uint64_t ALength)
{
    return crc64_jones_refl_base(ACrc, AData, ALength);
}

// Views a string's bytes as the unsigned buffer the CRC functions take; the pointer stays valid
// only while the string lives unchanged.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Bit-at-a-time CRC-64, independent of the tables and the folding path.
uint64_t Crc64Bitwise(uint64_t ACrc, const std::string& AData)
{
    for (const char ch : AData) {
        // Reflected and bit-at-a-time: the byte goes into the low eight bits, then each of eight
        // right shifts XORs in the constant when the bit shifted out was 1. There is no table and
        // no final inversion, so the start value the caller passes decides the result.
        ACrc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) ACrc = (ACrc & 1) ? (ACrc >> 1) ^ 0x95AC9329AC4BC9B5ULL : ACrc >> 1;
    }
    return ACrc;
}
} // namespace

TEST(Crc, StartValues)
{
    // With a null pointer both the start value and the length are ignored: CRC-32 comes back as 0
    // even from 0x12345678 with length 100, so Crc32Step(0, nullptr, 0) gives the tests their
    // start value.
    EXPECT_EQ(Crc32Step(0, nullptr, 0), 0u);
    EXPECT_EQ(Crc32Step(0x12345678u, nullptr, 100), 0u);
    // CRC-64's start value is all ones, again whatever start and length come with the null
    // pointer.
    EXPECT_EQ(Crc64Step(0, nullptr, 0), ~uint64_t{0});
    EXPECT_EQ(Crc64Step(0x1234, nullptr, 100), ~uint64_t{0});
}

// Check values: CRC-32/ISO-HDLC "cbf43926" (the catalogue of parametrised
// CRC algorithms, zlib/PNG), and the CRC-64 with this polynomial, register
// all ones and no final inversion, "caa717168609f281".
TEST(Crc, CheckValues)
{
    const std::string check = "123456789";
    // Each chain begins from the null-pointer start value (0 for CRC-32, all ones for CRC-64) and
    // then takes the nine check bytes.
    EXPECT_EQ(Crc32Step(Crc32Step(0, nullptr, 0), Bytes(check), 9), 0xCBF43926u);
    EXPECT_EQ(Crc64Step(Crc64Step(0, nullptr, 0), Bytes(check), 9), 0xCAA717168609F281ULL);
    // Checks the bitwise reference itself against the same value, so the later tests can rely on
    // it.
    EXPECT_EQ(Crc64Bitwise(~uint64_t{0}, check), 0xCAA717168609F281ULL);
}

TEST(Crc, Crc64MatchesBitwiseForEveryLengthAndSplit)
{
    const std::string data = PatternBytes(1200, 7);
    // Lengths from 0 up, taken just below, at and just above several sizes, so short tails and
    // block edges inside Crc64Step meet the reference.
    for (size_t len : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 127u, 128u, 129u, 143u, 144u, 255u, 256u, 257u, 1000u, 1200u}) {
        const std::string part = data.substr(0, len);
        // Starting from 0 and from a mixed value as well as from all ones shows that Crc64Step
        // uses the start it is given.
        for (uint64_t start : {~uint64_t{0}, uint64_t{0}, uint64_t{0x0123456789ABCDEFULL}}) {
            const uint64_t expected = Crc64Bitwise(start, part);
            EXPECT_EQ(Crc64Step(start, Bytes(part), static_cast<uint32_t>(len)), expected) << len;
            // Two pieces, cut at several places.
            for (size_t cut : {size_t{0}, len / 3, len / 2, len}) {
                uint64_t crc = Crc64Step(start, Bytes(part), static_cast<uint32_t>(cut));
                crc = Crc64Step(crc, Bytes(part) + cut, static_cast<uint32_t>(len - cut));
                EXPECT_EQ(crc, expected) << len << " cut " << cut;
            }
        }
    }
}

TEST(Crc, Crc64LargeBuffersMatchBitwise)
{
    const std::string data = PatternBytes(140000, 11);
    // 32767 to 32769 straddle 32768, and 65549 is 65536 plus 13, so large runs end both on and off
    // these sizes. Each length still fits the uint32_t that the step takes.
    for (size_t len : {32767u, 32768u, 32769u, 65536u + 13u, 140000u}) {
        const std::string part = data.substr(0, len);
        for (uint64_t start : {~uint64_t{0}, uint64_t{0}, uint64_t{0x8000000000000001ULL}}) {
            const uint64_t expected = Crc64Bitwise(start, part);
            EXPECT_EQ(Crc64Step(start, Bytes(part), static_cast<uint32_t>(len)), expected) << len;
        }
    }
}

// ISA-L picks its code by the processor; each of its variants that this
// processor can run must give the same values, whichever it picks elsewhere.
TEST(Crc, EveryIsaLPathMatchesTheReferences)
{
    struct TVariant {
        const char* Name;
        bool Runs;
        uint32_t (*Crc32)(uint32_t, const uint8_t*, uint64_t);
        uint64_t (*Crc64)(uint64_t, const uint8_t*, uint64_t);
    };
    // Fills in the processor data that the __builtin_cpu_supports checks below read.
    __builtin_cpu_init();
    // by8 runs only where carry-less multiply and SSE4.1 are present, by16_10 only with AVX-512 F
    // and VL plus VPCLMULQDQ; a variant the processor lacks is skipped, not failed.
    const bool clmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                        __builtin_cpu_supports("vpclmulqdq");
    const TVariant variants[] = {
        {"base", true, &IsalCrc32Base, &IsalCrc64Base},
        {"by8", clmul, &crc32_gzip_refl_by8, &crc64_jones_refl_by8},
        {"by16_10", avx512, &crc32_gzip_refl_by16_10, &crc64_jones_refl_by16_10},
    };
    const std::string data = PatternBytes(70000, 5);
    for (const TVariant& v : variants) {
        if (!v.Runs) continue;
        for (size_t len : {0u, 1u, 15u, 16u, 63u, 64u, 127u, 128u, 129u, 255u, 256u, 1000u, 65536u, 70000u}) {
            const std::string part = data.substr(0, len);
            // Each ISA-L CRC-32 started from 0 must equal zlib's crc32 started from 0, so both use
            // the same start and end convention. len is narrowed to zlib's uInt for the call.
            EXPECT_EQ(v.Crc32(0, Bytes(part), len), static_cast<uint32_t>(::crc32(0, Bytes(part), static_cast<uInt>(len))))
                << v.Name << " " << len;
            // ISA-L's CRC-64 started from 0, bitwise inverted, must equal the reference started
            // from all ones, which has no final inversion.
            EXPECT_EQ(~v.Crc64(0, Bytes(part), len), Crc64Bitwise(~uint64_t{0}, part)) << v.Name << " " << len;
        }
    }
}

TEST(Crc, Crc32IsZlib)
{
    const std::string data = PatternBytes(5000, 9);
    uint32_t crc = 0;
    // Pieces of 333 bytes: 5000 bytes make fifteen full pieces up to offset 4995 and a last piece
    // of 5 bytes, which std::min selects.
    for (size_t off = 0; off < data.size(); off += 333)
        crc = Crc32Step(crc, Bytes(data) + off, static_cast<uint32_t>(std::min<size_t>(333, data.size() - off)));
    EXPECT_EQ(crc, static_cast<uint32_t>(::crc32(0, Bytes(data), static_cast<uInt>(data.size()))));
}

TEST(FileCrc, EmptyAndCheckFiles)
{
    TTempDir dir;
    WriteFileBytes(dir.File("empty"), "");
    WriteFileBytes(dir.File("check"), "123456789");
    // An empty file gives the start values: 0 for CRC-32 and all ones for CRC-64.
    EXPECT_EQ(FileCrc32(dir.File("empty")), 0u);
    EXPECT_EQ(FileCrc64(dir.File("empty")), ~uint64_t{0});
    EXPECT_EQ(FileCrc32(dir.File("check")), 0xCBF43926u);
    EXPECT_EQ(FileCrc64(dir.File("check")), 0xCAA717168609F281ULL);
    // For 64 the expected text is the CRC-32 value in eight lowercase digits, zero-padded for the
    // empty file; for 73 it is the CRC-64 value in lowercase.
    EXPECT_EQ(ComputeEntryText(64, dir.File("empty")), "00000000");
    EXPECT_EQ(ComputeEntryText(73, dir.File("empty")), "ffffffffffffffff");
    EXPECT_EQ(ComputeEntryText(64, dir.File("check")), "cbf43926");
    EXPECT_EQ(ComputeEntryText(73, dir.File("check")), "caa717168609f281");
}

TEST(FileCrc, PieceBoundariesGiveOneCallValue)
{
    TTempDir dir;
    // Lengths around 65536 and its multiples plus uneven sizes, each with its own PatternBytes
    // seed; the same file name is overwritten on each pass.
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
    // A missing file makes both functions throw EFOpenError instead of returning a start value.
    EXPECT_THROW(FileCrc32(dir.File("missing")), EFOpenError);
    EXPECT_THROW(FileCrc64(dir.File("missing")), EFOpenError);
}

TEST(FileCrc, Crc64WithFifteenDigits)
{
    // A value whose top four bits are zero shows 15 digits, not 16.
    std::string data;
    uint64_t crc = 0;
    // Searches 4-byte inputs (the bytes of i, in host order) for a CRC-64 whose top four bits are
    // 0 while the next four are not, so its hex text has exactly 15 digits. About 15 values in 256
    // qualify, so the 100000 cap only matters for a search that would never end.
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
    // The text equals LowerHex with a minimum of 1 digit, so it is not padded to 16.
    EXPECT_EQ(text, LowerHex(crc, 1));
    // The second argument is a minimum width: 0x1234 is padded to 8 digits, while a 10-digit value
    // keeps all 10 digits.
    EXPECT_EQ(LowerHex(0x1234, 8), "00001234");
    EXPECT_EQ(LowerHex(0xABCDEF0123ULL, 8), "abcdef0123");
}
