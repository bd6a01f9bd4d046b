// A file past 4 GiB, hashed through the library's file road and through the
// calc-hash action, against independent tools. The file is sparse: data at
// its start, across the 2 GiB mark and across the 4 GiB mark up to its end,
// holes (zeros) between, so it takes next to no room on the disk.
#include "AppTestSupport.h"
#include "../hashlib/TestUtil.h"
#include "Actions.h"
#include "AlgorithmList.h"
#include "CalcHash.h"
#include "Crc.h"

#include "factory/HlpHashFactory.h"

#include <gtest/gtest.h>
#include <xxhash.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace HashLib;

namespace {

constexpr uint64_t kFileSize = (uint64_t{1} << 32) + 1000;

struct TPiece {
    uint64_t Offset;
    std::string Bytes;
};

const std::vector<TPiece>& Pieces()
{
    static const std::vector<TPiece> pieces = {
        {0, PatternBytes(1000, 1)},
        {(uint64_t{1} << 31) - 700, PatternBytes(1400, 2)},
        {(uint64_t{1} << 32) - 3000, PatternBytes(4000, 3)},
    };
    return pieces;
}

/// Makes the sparse file; false when the file system would store the holes.
bool MakeSparseFile(const std::string& APath)
{
    const int fd = ::open(APath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, static_cast<off_t>(kFileSize)) == 0;
    for (const TPiece& p : Pieces())
        ok = ok && ::pwrite(fd, p.Bytes.data(), p.Bytes.size(), static_cast<off_t>(p.Offset)) ==
                       static_cast<ssize_t>(p.Bytes.size());
    struct stat st {};
    ok = ok && ::fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(kFileSize) &&
         static_cast<uint64_t>(st.st_blocks) * 512 < (uint64_t{64} << 20);
    ::close(fd);
    return ok;
}

/// The first word a command prints ("hex  file" of md5sum and the like).
std::string FirstWord(const std::string& ACommand)
{
    std::string out;
    if (FILE* p = ::popen(ACommand.c_str(), "r")) {
        char buf[256];
        while (const size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out.substr(0, out.find_first_of(" \n"));
}

/// Reads the whole file in 1 MiB pieces.
void ForEachPiece(const std::string& APath, const std::function<void(const uint8_t*, size_t)>& AUse)
{
    std::vector<uint8_t> buf(1 << 20);
    FILE* f = std::fopen(APath.c_str(), "rb");
    if (!f) return;
    while (const size_t n = std::fread(buf.data(), 1, buf.size(), f)) AUse(buf.data(), n);
    std::fclose(f);
}

std::string Hex(uint64_t AValue, int ADigits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*llx", ADigits, static_cast<unsigned long long>(AValue));
    return text;
}

// CRC-64 reference (reflected polynomial 0xAD93D23594C935A9, register all
// ones at the start, no inversion): bit by bit over the data, and over a run
// of zeros as the linear map that run is, a 64 x 64 bit matrix raised to the
// run's length by squaring.
constexpr uint64_t kCrc64Reflected = 0x95AC9329AC4BC9B5ull;

uint64_t Crc64Bitwise(uint64_t ACrc, const std::string& AData)
{
    for (unsigned char c : AData) {
        ACrc ^= c;
        for (int k = 0; k < 8; ++k) ACrc = (ACrc >> 1) ^ (kCrc64Reflected & (0 - (ACrc & 1)));
    }
    return ACrc;
}

using TMatrix = std::array<uint64_t, 64>; // column j: the image of bit j

uint64_t Apply(const TMatrix& AM, uint64_t AVector)
{
    uint64_t r = 0;
    for (int j = 0; j < 64; ++j)
        if ((AVector >> j) & 1) r ^= AM[static_cast<size_t>(j)];
    return r;
}

TMatrix Product(const TMatrix& AA, const TMatrix& AB)
{
    TMatrix m{};
    for (size_t j = 0; j < 64; ++j) m[j] = Apply(AA, AB[j]);
    return m;
}

uint64_t Crc64Zeros(uint64_t ACrc, uint64_t ACount)
{
    TMatrix step{}; // one zero byte
    for (size_t j = 0; j < 64; ++j) step[j] = Crc64Bitwise(uint64_t{1} << j, std::string(1, '\0'));
    for (; ACount; ACount >>= 1, step = Product(step, step))
        if (ACount & 1) ACrc = Apply(step, ACrc);
    return ACrc;
}

uint64_t Crc64OfPieces(const std::vector<TPiece>& APieces, uint64_t ASize)
{
    uint64_t crc = ~uint64_t{0}, at = 0;
    for (const TPiece& p : APieces) {
        crc = Crc64Bitwise(Crc64Zeros(crc, p.Offset - at), p.Bytes);
        at = p.Offset + p.Bytes.size();
    }
    return Crc64Zeros(crc, ASize - at);
}

struct TView final : ICalcHashView {
    std::string File, Result, Status;
    int Index = 0;
    std::string FileText() const override { return File; }
    int SelectedIndex() const override { return Index; }
    void SetResultText(const std::string& AText) override { Result = AText; }
    void SetStatusCaption(const std::string& AText) override { Status = AText; }
    void Repaint() override {}
};

struct TLargeCase {
    const char* Name;
    int Entry;
    std::string (*Independent)(const std::string& APath);
};

const TLargeCase kCases[] = {
    {"MD5", 10, [](const std::string& APath) { return FirstWord("md5sum '" + APath + "'"); }},
    {"SHA256", 14, [](const std::string& APath) { return FirstWord("sha256sum '" + APath + "'"); }},
    {"CRC32", kCrc32Index,
     [](const std::string& APath) {
         uLong crc = ::crc32(0, nullptr, 0);
         ForEachPiece(APath, [&](const uint8_t* AData, size_t ALength) {
             crc = ::crc32_z(crc, AData, ALength);
         });
         return Hex(crc, 8);
     }},
    {"CRC64", kCrc64Index, [](const std::string&) { return Hex(Crc64OfPieces(Pieces(), kFileSize), 8); }},
    {"XXHash64", 71,
     [](const std::string& APath) {
         XXH64_state_t* state = XXH64_createState();
         XXH64_reset(state, 0);
         ForEachPiece(APath, [&](const uint8_t* AData, size_t ALength) { XXH64_update(state, AData, ALength); });
         const uint64_t digest = XXH64_digest(state);
         XXH64_freeState(state);
         return Hex(digest, 16);
     }},
    {"Blake3_256", 74, [](const std::string& APath) { return FirstWord("b3sum '" + APath + "'"); }},
};

void PrintTo(const TLargeCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

} // namespace

// The reference itself, on a file small enough to check bit by bit.
TEST(LargeFile, Crc64ReferenceSkipsZerosExactly)
{
    const std::vector<TPiece> pieces = {{3, "abc"}, {70000, PatternBytes(129, 4)}, {70129, "x"}};
    std::string whole(200001, '\0');
    for (const TPiece& p : pieces) whole.replace(p.Offset, p.Bytes.size(), p.Bytes);
    EXPECT_EQ(Crc64OfPieces(pieces, whole.size()), Crc64Bitwise(~uint64_t{0}, whole));
    EXPECT_EQ(Crc64OfPieces({{0, "123456789"}}, 9), 0xcaa717168609f281ull);
}

class LargeFileTest : public ::testing::TestWithParam<TLargeCase> {};

TEST_P(LargeFileTest, BothRoadsGiveTheIndependentDigest)
{
    const char* isa = std::getenv("QUILLSUM_ISA");
    if (isa && *isa) GTEST_SKIP() << "runs once, at the processor's level";
    const TLargeCase& c = GetParam();
    const TAlgorithmEntry& entry = AlgorithmList()[static_cast<size_t>(c.Entry)];

    TTempDir dir; // removes the file, whatever happens below
    const std::string path = dir.File("large.bin");
    if (!MakeSparseFile(path)) GTEST_SKIP() << "the file system here does not keep sparse files";

    // The library's file road (the CRC loops for the CRC entries) and the
    // action run side by side; the independent tool meanwhile.
    IHashPtr hash;
    if (entry.Kind == TEntryKind::Library) {
        const THashFactory::TCreateFunction create = THashFactory::Find(entry.CreateName);
        ASSERT_NE(create, nullptr) << entry.CreateName;
        hash = create();
    }
    std::string road;
    TView view;
    view.File = path;
    view.Index = c.Entry;
    std::thread first([&] {
        if (entry.Kind == TEntryKind::Crc32) road = Hex(FileCrc32(path), 8);
        else if (entry.Kind == TEntryKind::Crc64) road = Hex(FileCrc64(path), 8);
        else road = testutil::Lower(hash->ComputeFile(path, 0, -1)->ToString(false));
    });
    std::thread second([&] { CalcHashAction(view); });
    const std::string independent = c.Independent(path);
    first.join();
    second.join();

    ASSERT_FALSE(independent.empty());
    EXPECT_EQ(road, independent);
    EXPECT_EQ(view.Result, independent);
    EXPECT_EQ(view.Status.rfind(kCalcTimePrefix, 0), 0u) << view.Status;
}

INSTANTIATE_TEST_SUITE_P(SparsePast4GiB, LargeFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });
