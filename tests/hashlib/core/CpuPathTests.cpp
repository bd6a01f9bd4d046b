// Which code each algorithm runs at the level of this test run: a fast path
// that is built but never chosen, or chosen above its level, shows here.
// The test command runs the suite once per level this processor has.
#include "checksum/HlpAdler32.h"
#include "core/HlpCpuFeatures.h"
#include "md/HlpSHA1.h"
#include "md/HlpSHA2_256Base.h"
#include "md/HlpSHA2_512Base.h"
#include "permutation/HlpGOST3411_2012.h"
#include "permutation/HlpWhirlPool.h"
#include "sponge/HlpBlake2B.h"
#include "sponge/HlpBlake2S.h"
#include "sponge/HlpSHA3.h"
#include "permutation/HlpPanama.h"
#include "sponge/HlpBlake3.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

using namespace HashLib;
using TLevel = TCpuFeatures::TLevel;

namespace {

/// What of the processor, besides the level, decides a path.
struct TMachine {
    bool Sha = false;        // SHA extensions
    bool VbmiGfni = false;   // AVX-512 VBMI and GFNI
    bool SlowVector = false; // vector steps twice as slow as scalar ones (AMD from Zen 5 on)
};

struct TPathRow {
    const char* Algorithm;
    const char* (*ActivePath)();
    /// The path expected at a level on a machine.
    std::function<std::string(TLevel, const TMachine&)> Expected;
};

bool ProcessorHasSha()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && ((b >> 29) & 1);
#else
    return false;
#endif
}

bool ProcessorHasVbmiAndGfni()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && ((c >> 1) & 1) && ((c >> 8) & 1);
#else
    return false;
#endif
}

// The kernel's report of the first processor, an oracle beside CPUID. (Its
// model name need not be the brand string: a virtual machine may set either.)
struct TCpuInfo {
    std::string Vendor;
    int Family = -1, Model = -1;
};

TCpuInfo ReadCpuInfo()
{
    TCpuInfo info;
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line) && !line.empty()) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
        const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
        if (key == "vendor_id") info.Vendor = value;
        if (key == "cpu family") info.Family = std::stoi(value);
        if (key == "model") info.Model = std::stoi(value);
    }
    return info;
}

bool ProcessorIsAmdFromZen5()
{
    const TCpuInfo info = ReadCpuInfo();
    return info.Vendor == "AuthenticAMD" && info.Family >= 26;
}

TMachine ThisMachine() { return {ProcessorHasSha(), ProcessorHasVbmiAndGfni(), ProcessorIsAmdFromZen5()}; }

std::string VbmiGfniFrom(TLevel ALevel, const TMachine& AMachine)
{
    return ALevel >= TLevel::AVX512 && AMachine.VbmiGfni ? "avx512" : "portable";
}

std::string ShaNiFrom(TLevel ALevel, const TMachine& AMachine)
{
    return ALevel >= TLevel::SSE41 && AMachine.Sha ? "shani" : "portable";
}

const TPathRow kRows[] = {
    {"Adler-32", &TAdler32::ActivePath,
     [](TLevel ALevel, const TMachine&) {
         return std::string(ALevel >= TLevel::AVX2 ? "avx2" : ALevel >= TLevel::SSE41 ? "ssse3" : "portable");
     }},
    {"SHA-1", &TSHA1::ActivePath, ShaNiFrom},
    {"SHA-256", &TSHA2_256Base::ActivePath, ShaNiFrom},
    {"SHA-512", &TSHA2_512Base::ActivePath,
     [](TLevel ALevel, const TMachine&) { return std::string(ALevel >= TLevel::AVX2 ? "avx2" : "portable"); }},
    {"SHA-3/Keccak", &TSHA3::ActivePath,
     [](TLevel ALevel, const TMachine&) { return std::string(ALevel >= TLevel::AVX2 ? "avx2" : "portable"); }},
    // One BLAKE2 message is one chain of dependent steps: where vector steps
    // are slow the scalar code is faster at every level.
    {"BLAKE2b", &TBlake2B::ActivePath,
     [](TLevel ALevel, const TMachine& AMachine) {
         if (AMachine.SlowVector) return std::string("portable");
         return std::string(ALevel >= TLevel::AVX512 ? "avx512" : ALevel >= TLevel::AVX2 ? "avx2" : "portable");
     }},
    {"BLAKE2s", &TBlake2S::ActivePath,
     [](TLevel ALevel, const TMachine& AMachine) {
         if (AMachine.SlowVector) return std::string("portable");
         return std::string(ALevel >= TLevel::AVX512 ? "avx512" : ALevel >= TLevel::SSE41 ? "sse41" : "portable");
     }},
    {"Whirlpool", &TWhirlPool::ActivePath, VbmiGfniFrom},
    {"GOST R 34.11-2012", &TGOST3411_2012::ActivePath, VbmiGfniFrom},
    {"Panama", &TPanama::ActivePath,
     [](TLevel ALevel, const TMachine&) { return std::string(ALevel >= TLevel::AVX512 ? "avx512" : "portable"); }},
    {"BLAKE3", &TBlake3::ActivePath,
     [](TLevel ALevel, const TMachine&) { return std::string(TCpuFeatures::LevelName(ALevel)); }},
};

} // namespace

TEST(CpuPaths, LevelIsTheCapOrTheProcessors)
{
    const char* isa = std::getenv("QUILLSUM_ISA");
    const TLevel processor = TCpuFeatures::ProcessorLevel();
    TLevel expected = processor;
    for (TLevel level : {TLevel::Portable, TLevel::SSE41, TLevel::AVX2, TLevel::AVX512})
        if (isa && std::strcmp(isa, TCpuFeatures::LevelName(level)) == 0) expected = std::min(level, processor);
    EXPECT_EQ(TCpuFeatures::Level(), expected) << (isa ? isa : "no cap");
    EXPECT_EQ(TCpuFeatures::PortableOnly(), expected == TLevel::Portable);
}

#if defined(__x86_64__) || defined(__i386__)
TEST(CpuPaths, ProcessorIsTheOneTheKernelReports)
{
    const TCpuInfo info = ReadCpuInfo();
    if (info.Vendor.empty()) GTEST_SKIP() << "no /proc/cpuinfo";
    const TCpuFeatures::TProcessorId& id = TCpuFeatures::Processor();
    EXPECT_EQ(id.Vendor, info.Vendor);
    EXPECT_EQ(static_cast<int>(id.Family), info.Family);
    EXPECT_EQ(static_cast<int>(id.Model), info.Model);
    EXPECT_EQ(TCpuFeatures::SlowVectorChains(), ProcessorIsAmdFromZen5());
}
#endif

TEST(CpuPaths, EachAlgorithmTakesThePathOfItsLevel)
{
    const TLevel level = TCpuFeatures::Level();
    const TMachine machine = ThisMachine();
    for (const TPathRow& row : kRows)
        EXPECT_EQ(row.ActivePath(), row.Expected(level, machine))
            << row.Algorithm << " at level " << TCpuFeatures::LevelName(level);
}

namespace {
// The unit of each instruction-set file and the row above that tells its paths.
const struct {
    const char* Unit;
    const char* Row;
} kUnitRows[] = {
    {"HlpAdler32", "Adler-32"},
    {"HlpSHA1", "SHA-1"},
    {"HlpSHA2_256Base", "SHA-256"},
    {"HlpSHA2_512Base", "SHA-512"},
    {"HlpSHA3", "SHA-3/Keccak"},
    {"HlpBlake2B", "BLAKE2b"},
    {"HlpBlake2S", "BLAKE2s"},
    {"HlpWhirlPool", "Whirlpool"},
    {"HlpGOST3411_2012", "GOST R 34.11-2012"},
    {"HlpPanama", "Panama"},
    {"HlpBlake3", "BLAKE3"},
};
} // namespace

// Every instruction-set file of the library (HlpX_avx2.cpp) belongs to a row
// that takes the file's path at one of the levels on a machine with every
// feature and fast vector steps: a path that is built but chosen at no level,
// or a unit with paths but no row, fails here.
TEST(CpuPaths, EveryBuiltPathIsTakenAtSomeLevel)
{
    const TMachine everything{true, true, false};
    std::string files = QUILLSUM_PATH_FILES;
    ASSERT_FALSE(files.empty());
    for (size_t start = 0; start <= files.size();) {
        const size_t end = std::min(files.find(',', start), files.size());
        const std::string file = files.substr(start, end - start);
        start = end + 1;
        const size_t cut = file.rfind('_');
        const std::string unit = file.substr(0, cut), path = file.substr(cut + 1);
        const char* rowName = nullptr;
        for (const auto& u : kUnitRows)
            if (unit == u.Unit) rowName = u.Row;
        ASSERT_NE(rowName, nullptr) << file << ": its unit has no row";
        const TPathRow* row = nullptr;
        for (const TPathRow& r : kRows)
            if (std::strcmp(r.Algorithm, rowName) == 0) row = &r;
        ASSERT_NE(row, nullptr) << rowName;
        bool taken = false;
        for (TLevel level : {TLevel::Portable, TLevel::SSE41, TLevel::AVX2, TLevel::AVX512})
            taken = taken || row->Expected(level, everything) == path;
        EXPECT_TRUE(taken) << file << ": path \"" << path << "\" is built but taken at no level";
    }
}
