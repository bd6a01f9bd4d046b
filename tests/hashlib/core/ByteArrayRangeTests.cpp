// The TransformBytes forms at their limits: index and length that do not
// fit the array are refused before anything is read, and arrays of 2^31
// bytes and more are hashed whole.
#include "core/HlpHash.h"
#include "core/HlpHashLibException.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace HashLib;

using namespace testutil;

namespace {

IHashPtr Create(const std::string& AFactory) { return THashFactory::Find(AFactory)(); }

std::string RangeText(int32_t AIndex, int32_t ALength, size_t ASize)
{
    return "Index " + std::to_string(AIndex) + " and length " + std::to_string(ALength) +
           " do not lie within an array of " + std::to_string(ASize) + " bytes";
}

std::string IndexText(int32_t AIndex, size_t ASize)
{
    return "Index " + std::to_string(AIndex) + " is outside an array of " + std::to_string(ASize) + " bytes";
}

// Runs ACall on an object that has absorbed "ab": it must raise the
// out-of-range error with AText, and the object must then hash "c" on to
// the digest of "abc", as if the call had never been made.
template <typename TCall>
void ExpectRefused(const std::string& AFactory, const std::string& AText, TCall ACall)
{
    auto h = Create(AFactory);
    h->Initialize();
    h->TransformBytes(Bytes("ab"));
    try {
        ACall(*h);
        ADD_FAILURE() << AFactory << ": no error, expected \"" << AText << "\"";
    } catch (const EArgumentOutOfRangeHashLibException& e) {
        EXPECT_EQ(e.what(), AText) << AFactory;
    }
    h->TransformBytes(Bytes("c"));
    EXPECT_EQ(h->TransformFinal()->ToString(), Create(AFactory)->ComputeBytes(Bytes("abc"))->ToString())
        << AFactory << " after refusing: " << AText;
}

// Bytes the operating system can still hand out, within this process's
// memory limit where one is set.
uint64_t AvailableMemory()
{
    uint64_t available = 0;
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);) {
        std::istringstream fields(line);
        std::string key;
        uint64_t kib = 0;
        if (fields >> key >> kib && key == "MemAvailable:") available = kib * 1024;
    }
    uint64_t limit = 0, current = 0;
    if ((std::ifstream("/sys/fs/cgroup/memory.max") >> limit) && (std::ifstream("/sys/fs/cgroup/memory.current") >> current))
        available = std::min(available, limit > current ? limit - current : 0);
    return available;
}

// Records the pieces the algorithm is handed, without keeping the bytes.
class TPieceRecorder final : public THash {
public:
    TPieceRecorder() : THash(8, 1) {}
    void Initialize() override { Pieces.clear(); }
    void TransformPtr(const uint8_t* AData, size_t ALength) override { Pieces.push_back({AData, ALength}); }
    IHashResultPtr TransformFinal() override
    {
        Initialize();
        return std::make_shared<THashResult>(uint64_t{0});
    }
    static constexpr size_t MaxPiece() { return kMaxPiece; }
    std::vector<std::pair<const uint8_t*, size_t>> Pieces;
};

// The pieces must cover [AFrom, ATo) of ABase in order, none longer than
// the piece limit.
void ExpectPieces(const TPieceRecorder& ARecorder, const uint8_t* ABase, size_t AFrom, size_t ATo)
{
    size_t at = AFrom;
    for (const auto& [data, length] : ARecorder.Pieces) {
        EXPECT_EQ(data, ABase + at);
        EXPECT_LE(length, TPieceRecorder::MaxPiece());
        EXPECT_GT(length, 0u);
        at += length;
    }
    EXPECT_EQ(at, ATo);
}

} // namespace

TEST(ByteArrayRange, OutOfRangeIsRefusedBeforeAnythingIsRead)
{
    struct TCase {
        const char* Factory;
        size_t Size;
        int32_t Index, Length;
    };
    const TCase cases[] = {
        {"CreateMD5", 3, 2, 10},    {"CreateMD5", 3, -1, 2},         {"CreateFNV64", 3, 1, 5},
        {"CreateAdler32", 3, 0, 100}, {"CreateSHA1", 3, 0, 4},       {"CreateSHA1", 3, 4, 0},
        {"CreateFNV1a64", 3, 3, 1},  {"CreateMD4", 3, 1, -1},        {"CreateSHA2_256", 3, INT32_MIN, 1},
        {"CreateSHA2_512", 3, 1, INT32_MAX}, {"CreateSHA0", 3, INT32_MAX, INT32_MAX}, {"CreateAdler32", 0, 0, 1},
        {"CreateMD5", 0, 1, 0},      {"CreateSHA2_224", 200, 100, 101},
    };
    for (const TCase& c : cases) {
        // The array sits alone on the heap, so a read past its end is one
        // the sanitizer sees.
        const TBytes data = Mod251(c.Size);
        ExpectRefused(c.Factory, RangeText(c.Index, c.Length, c.Size),
                      [&](IHash& h) { h.TransformBytes(data, c.Index, c.Length); });
    }

    struct TIndexCase {
        const char* Factory;
        size_t Size;
        int32_t Index;
    };
    const TIndexCase indexCases[] = {
        {"CreateMD5", 3, 4}, {"CreateAdler32", 3, -1}, {"CreateFNV64", 0, 1}, {"CreateSHA1", 64, INT32_MAX},
        {"CreateSHA2_384", 3, INT32_MIN},
    };
    for (const TIndexCase& c : indexCases) {
        const TBytes data = Mod251(c.Size);
        ExpectRefused(c.Factory, IndexText(c.Index, c.Size), [&](IHash& h) { h.TransformBytes(data, c.Index); });
    }
}

TEST(ByteArrayRange, EdgesThatFitAreAccepted)
{
    // Empty ranges at the very end, and ranges that end exactly at the end.
    const TBytes abc = Bytes("abc");
    for (const std::string factory : {"CreateMD5", "CreateFNV64", "CreateAdler32", "CreateSHA1"}) {
        const std::string expected = Create(factory)->ComputeBytes(abc)->ToString();
        auto h = Create(factory);
        h->Initialize();
        h->TransformBytes(abc, 3, 0);
        h->TransformBytes(abc, 3);
        h->TransformBytes(TBytes{}, 0, 0);
        h->TransformBytes(TBytes{}, 0);
        h->TransformBytes(abc, 0, 2);
        h->TransformBytes(abc, 2, 1);
        h->TransformBytes(abc, 3);
        EXPECT_EQ(h->TransformFinal()->ToString(), expected) << factory;
        h->TransformBytes(abc, 1);
        EXPECT_EQ(h->TransformFinal()->ToString(), Create(factory)->ComputeBytes(Bytes("bc"))->ToString())
            << factory;
    }
}

// Vectors of 2^31 + 5 and 2^32 + 5 bytes, whose sizes do not fit 32 bits
// (once as a negative number, once as 5). One allocation of about 4 GiB
// serves both; the test runs only in the uncapped pass, since the
// instruction-set level does not change how THash cuts a vector.
TEST(ByteArrayRange, VectorsOfTwoGigabytesAndMoreAreHashedWhole)
{
    if (const char* isa = std::getenv("QUILLSUM_ISA"); isa && *isa)
        GTEST_SKIP() << "run once, in the uncapped pass";
    const size_t sizes[] = {(size_t{1} << 31) + 5, (size_t{1} << 32) + 5};
    const uint64_t needed = sizes[1] + (uint64_t{1} << 30); // and room to spare
    if (AvailableMemory() < needed)
        GTEST_SKIP() << "needs " << (needed >> 20) << " MiB of free memory, " << (AvailableMemory() >> 20)
                     << " MiB available";

    // A period that divides neither a piece nor a block: the big vector is
    // this pattern over and over, so the same bytes can be fed in small
    // pieces from the pattern itself.
    const int32_t period = 1000003;
    const TBytes pattern = Mod251(static_cast<size_t>(period) + 17);
    auto feedPattern = [&](IHash& AHash, size_t AFrom, size_t ATo) {
        while (AFrom < ATo) {
            const auto offset = static_cast<int32_t>(AFrom % period);
            const auto n = static_cast<int32_t>(std::min<size_t>(ATo - AFrom, static_cast<size_t>(period - offset)));
            AHash.TransformBytes(pattern, offset, n);
            AFrom += static_cast<size_t>(n);
        }
    };

    TBytes big;
    big.reserve(sizes[1]);
    for (const size_t size : sizes) {
        const size_t old = big.size();
        big.resize(size);
        for (size_t at = old; at < size;) {
            const size_t offset = at % period;
            const size_t n = std::min(size - at, static_cast<size_t>(period) - offset);
            std::copy_n(pattern.begin() + static_cast<std::ptrdiff_t>(offset), n, big.begin() + static_cast<std::ptrdiff_t>(at));
            at += n;
        }
        SCOPED_TRACE("vector of " + std::to_string(size) + " bytes");

        // The pieces THash hands over for each form.
        TPieceRecorder recorder;
        recorder.TransformBytes(big);
        ExpectPieces(recorder, big.data(), 0, size);
        recorder.Initialize();
        recorder.TransformBytes(big, 3);
        ExpectPieces(recorder, big.data(), 3, size);
        recorder.Initialize();
        recorder.TransformBytes(big, 5, INT32_MAX);
        ExpectPieces(recorder, big.data(), 5, 5 + size_t{INT32_MAX});

        // Adler-32 through ComputeBytes and the two-argument form, against
        // zlib over the same memory; on the larger vector also against the
        // same bytes fed in small pieces.
        auto hex = [](uLong AValue) {
            char text[9];
            std::snprintf(text, sizeof(text), "%08lX", AValue);
            return std::string(text);
        };
        const uLong fromThree = adler32_z(1, big.data() + 3, size - 3);
        const std::string whole =
            hex(adler32_combine(adler32_z(1, big.data(), 3), fromThree, static_cast<z_off_t>(size - 3)));
        auto adler = Create("CreateAdler32");
        EXPECT_EQ(adler->ComputeBytes(big)->ToString(), whole);
        adler->Initialize();
        adler->TransformBytes(big, 3);
        EXPECT_EQ(adler->TransformFinal()->ToString(), hex(fromThree));
        if (size == sizes[1]) {
            adler->Initialize();
            feedPattern(*adler, 0, size);
            EXPECT_EQ(adler->TransformFinal()->ToString(), whole);
        }
    }

    // A block algorithm past 2^32 bytes: the byte count and the length
    // field of the padding, against OpenSSL.
    uint8_t md[EVP_MAX_MD_SIZE];
    unsigned int mdLength = 0;
    ASSERT_EQ(EVP_Digest(big.data(), big.size(), md, &mdLength, EVP_sha1(), nullptr), 1);
    EXPECT_EQ(Lower(Create("CreateSHA1")->ComputeBytes(big)->ToString()), Hex(TBytes(md, md + mdLength)));
}
