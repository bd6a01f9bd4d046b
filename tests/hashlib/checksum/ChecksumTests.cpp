// Adler-32, FNV-64 and FNV-1a-64.
#include "checksum/HlpAdler32.h"
#include "core/HlpCpuFeatures.h"
#include "factory/HlpHashFactory.h"
#include "core/HlpHashLibStartup.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <clocale>
#include <random>

using namespace HashLib;

using namespace testutil;

namespace {
// Byte i is i cut to 8 bits, so the bytes cycle 0 to 255; the 25600 bytes below are exactly 100
// such cycles, a pattern unlike Mod251.
TBytes Cycling(size_t ALength)
{
    TBytes b(ALength);
    for (size_t i = 0; i < ALength; ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}
} // namespace

// Each row names its creator as a string, so the lookup in Find is exercised too; Source records
// where the expected upper-case digest comes from.
TEST(Checksums, KnownAnswers)
{
    struct TCase {
        const char* Create;
        TBytes Input;
        const char* Digest;
        const char* Source;
    };
    const TCase cases[] = {
        {"CreateAdler32", {}, "00000001", "RFC 1950 start value"},
        {"CreateAdler32", Bytes("abc"), "024D0127", "RFC 1950 algorithm"},
        {"CreateAdler32", Cycling(25600), "747FD0E0", "RFC 1950 algorithm"},
        {"CreateAdler32", Bytes("Wikipedia"), "11E60398", "RFC 1950 algorithm"},
        {"CreateFNV64", {}, "0000000000000000", "FNV-1 from 0"},
        {"CreateFNV64", Bytes("a"), "0000000000000061", "FNV-1 from 0"},
        {"CreateFNV64", Bytes("abc"), "014984000117D8A0", "FNV-1 from 0"},
        {"CreateFNV64", TBytes{0, 0, 0x61}, "0000000000000061", "leading zeros keep 0"},
        {"CreateFNV1a64", {}, "CBF29CE484222325", "FNV-1a offset basis"},
        {"CreateFNV1a64", Bytes("a"), "AF63DC4C8601EC8C", "published FNV-1a-64"},
        {"CreateFNV1a64", Bytes("foobar"), "85944171F73967E8", "published FNV-1a-64"},
    };
    for (const auto& c : cases) {
        auto h = THashFactory::Find(c.Create)();
        EXPECT_EQ(h->ComputeBytes(c.Input)->ToString(), c.Digest) << c.Create << " " << c.Source;
    }
}

TEST(Checksums, AdlerMatchesZlibOnAnySplit)
{
    // A fixed seed keeps every round's lengths, splits and bytes the same from run to run, so a
    // failure can be reproduced.
    std::mt19937 rng(1950);
    auto adler = THashFactory::CreateAdler32();
    for (int round = 0; round < 200; ++round) {
        TBytes data(rng() % 20000);
        // mt19937 output falls below 2^31 about half the time, so about half the bytes are 0xFF;
        // long runs of large bytes grow both sums fastest.
        for (auto& b : data) b = static_cast<uint8_t>(rng() < 0x80000000u ? 0xFF : rng()); // many 0xFF bytes push the sums
        adler->Initialize();
        for (size_t at = 0; at < data.size();) {
            // Piece sizes run from 0 to 8999, clipped to what is left, so empty calls occur as
            // well as pieces of many sizes.
            int32_t n = static_cast<int32_t>(std::min<size_t>(rng() % 9000, data.size() - at));
            adler->TransformBytes(data, static_cast<int32_t>(at), n);
            at += static_cast<size_t>(n);
        }
        // zlib's adler32 with a null buffer returns the start value 1, which seeds the one-call
        // reference over the whole buffer.
        const uLong expected = adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size()));
        EXPECT_EQ(adler->TransformFinal()->GetUInt32(), expected);
    }
}

// Every sum code this processor can run, against zlib, from the sums where
// overflow would show first (just below the modulus, all bytes 0xFF) and
// from the start value, at every length around the vector steps and the
// reduction runs, at unaligned addresses too.
TEST(Checksums, AdlerSumPathsMatchZlib)
{
    struct TPath {
        const char* Name;
        Adler32Sums::TFunction Sums;
        bool Available;
    };
    const TPath paths[] = {
        {"portable", &Adler32Sums::Portable, true},
#if defined(__x86_64__) || defined(__i386__)
        {"ssse3", &Adler32Sums::Ssse3, TCpuFeatures::HasSSSE3()},
        {"avx2", &Adler32Sums::Avx2, TCpuFeatures::HasAVX2()},
#endif
    };
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n) lengths.push_back(n);
    // Every length within 70 bytes either side of each of these run lengths is tried.
    for (size_t run : {Adler32Sums::kRun, size_t{3776}, size_t{2 * 3776}, size_t{3 * 3800}})
        for (size_t n = run - 70; n <= run + 70; ++n) lengths.push_back(n);
    lengths.push_back(100003);
    std::mt19937 rng(65521);
    // Three spare bytes let each length start at offset 0 to 3; the longest, 100003, starts at
    // 100003 % 4 = 3 and ends at 100006, the buffer's size.
    TBytes noise(100003 + 3);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    const TBytes saturated(noise.size(), 0xFF);
    struct TStart {
        uint32_t A, B;
    };
    const TBytes* inputs[] = {&saturated, &noise};
    for (const TPath& path : paths) {
        if (!path.Available) continue;
        for (const TBytes* data : inputs) {
            // Start pairs: both sums at 65520, one below the modulus 65521; the standard A = 1, B
            // = 0; and A alone at its top.
            for (TStart start : {TStart{65520, 65520}, TStart{1, 0}, TStart{65520, 0}}) {
                for (size_t length : lengths) {
                    const uint8_t* at = data->data() + length % 4;
                    uint32_t a = start.A, b = start.B;
                    path.Sums(a, b, at, length);
                    // The sums are packed as B in the high 16 bits and A in the low 16 bits, the
                    // running value zlib's adler32 takes and returns.
                    const uLong expected = adler32((uLong{start.B} << 16) | start.A, at, static_cast<uInt>(length));
                    ASSERT_EQ((uLong{b} << 16) | a, expected)
                        << path.Name << ", " << length << " bytes from " << start.A << ", " << start.B
                        << (data == &saturated ? ", all 0xFF" : ", random");
                }
            }
        }
    }
}

TEST(Checksums, AdlerOneByteCallsEqualOneCall)
{
    // A million 0xFF bytes fed one call per byte must give what a single ComputeBytes call gives.
    const TBytes data(1000000, 0xFF);
    auto whole = THashFactory::CreateAdler32();
    auto bytewise = THashFactory::CreateAdler32();
    bytewise->Initialize();
    for (int32_t i = 0; i < static_cast<int32_t>(data.size()); ++i) bytewise->TransformBytes(data, i, 1);
    EXPECT_EQ(bytewise->TransformFinal()->ToString(), whole->ComputeBytes(data)->ToString());
}

TEST(Checksums, NamesAndSizes)
{
    struct TCase {
        const char* Create;
        const char* Name;
        int32_t HashSize;
    };
    for (const TCase& c : {TCase{"CreateAdler32", "TAdler32", 4}, TCase{"CreateFNV64", "TFNV64", 8},
                           TCase{"CreateFNV1a64", "TFNV1a64", 8}}) {
        auto h = THashFactory::Find(c.Create)();
        EXPECT_EQ(h->GetName(), c.Name);
        EXPECT_EQ(h->GetHashSize(), c.HashSize);
        // All three take input a byte at a time, so each reports a block size of 1.
        EXPECT_EQ(h->GetBlockSize(), 1);
    }
    EXPECT_EQ(THashFactory::Find("CreateNothing"), nullptr);
}

TEST(Startup, RunsOnceAndSetsUtf8)
{
    // A second Initialize must be harmless.
    THashLibStartup::Initialize();
    THashLibStartup::Initialize();
    EXPECT_TRUE(THashLibStartup::IsInitialized());
    // setlocale with a null name only queries the current LC_CTYPE locale, which startup must have
    // set to a UTF-8 one.
    const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_NE(ctype.find("UTF-8"), std::string::npos) << ctype;
}
