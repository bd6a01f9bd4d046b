/*
 * Works out once which vector level the algorithms may use and which processor runs them.
 * DetectLevel climbs the levels only while every feature of the next one is present, and
 * CapFromEnvironment reads the cap. Level keeps the lower of the two in a function-local static,
 * so the first call fixes the answer for the process. The Has queries test against Level, some
 * checking an extra feature the level does not require. Off x86 they all answer false and the
 * level is Portable.
 */
#include "core/HlpCpuFeatures.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace HashLib {

namespace TCpuFeatures {

namespace {

#if defined(__x86_64__) || defined(__i386__)
bool CpuidSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 7, subleaf 0 reports the SHA extensions in bit 29 of EBX. A processor without that leaf
    // makes __get_cpuid_count fail, which gives false.
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && ((b >> 29) & 1);
}

// __builtin_cpu_supports also checks that the system saves the vector
// registers (XGETBV) for AVX and AVX-512.
TLevel DetectLevel()
{
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("sse4.1") || !__builtin_cpu_supports("ssse3")) return TLevel::Portable;
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi") || !__builtin_cpu_supports("bmi2"))
        return TLevel::SSE41;
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512vl") ||
        !__builtin_cpu_supports("avx512bw") || !__builtin_cpu_supports("avx512dq"))
        return TLevel::AVX2;
    return TLevel::AVX512;
}
#else
TLevel DetectLevel() { return TLevel::Portable; }
#endif

TLevel CapFromEnvironment()
{
    const char* portable = std::getenv("QUILLSUM_PORTABLE");
    // Any non-empty value but "0" forces Portable. The ISA name must match LevelName exactly,
    // lower case included.
    if (portable && *portable && std::strcmp(portable, "0") != 0) return TLevel::Portable;
    const char* isa = std::getenv("QUILLSUM_ISA");
    if (isa)
        for (TLevel level : {TLevel::Portable, TLevel::SSE41, TLevel::AVX2, TLevel::AVX512})
            if (std::strcmp(isa, LevelName(level)) == 0) return level;
    // No cap, or an unknown name, returns the top level, which caps nothing.
    return TLevel::AVX512;
}

TProcessorId Identify()
{
    TProcessorId id{};
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d)) return id;
    std::memcpy(id.Vendor, &b, 4);
    std::memcpy(id.Vendor + 4, &d, 4);
    std::memcpy(id.Vendor + 8, &c, 4);
    if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
        const unsigned family = (a >> 8) & 0xF, model = (a >> 4) & 0xF;
        // The extended family is added only when the base family is 0xF: base 0xF with extended
        // 0x0B gives 26.
        id.Family = family == 0xF ? family + ((a >> 20) & 0xFF) : family;
        id.Model = family == 0xF || family == 6 ? model | ((a >> 12) & 0xF0) : model;
    }
    // The brand string needs leaves 0x80000002 to 0x80000004, 16 bytes each. Name starts zeroed
    // and they fill 48 of its 49 bytes, so it stays terminated for the trimming.
    if (static_cast<unsigned>(__get_cpuid_max(0x80000000, nullptr)) >= 0x80000004u)
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            unsigned r[4] = {};
            __get_cpuid(0x80000002 + leaf, &r[0], &r[1], &r[2], &r[3]);
            std::memcpy(id.Name + 16 * leaf, r, 16);
        }
    // The brand string comes padded with spaces, at either end.
    const size_t start = std::strspn(id.Name, " ");
    std::memmove(id.Name, id.Name + start, std::strlen(id.Name + start) + 1);
    for (size_t n = std::strlen(id.Name); n > 0 && id.Name[n - 1] == ' '; --n) id.Name[n - 1] = '\0';
#endif
    return id;
}

bool AtLeast(TLevel ALevel) { return static_cast<int>(Level()) >= static_cast<int>(ALevel); }

} // namespace

TLevel ProcessorLevel()
{
    static const TLevel level = DetectLevel();
    return level;
}

TLevel Level()
{
    static const TLevel level = [] {
        const TLevel cap = CapFromEnvironment();
        // Keeps the lower of cap and processor: QUILLSUM_ISA=sse41 on an AVX512 processor gives
        // SSE41, and avx512 on an AVX2 processor gives AVX2.
        return static_cast<int>(cap) < static_cast<int>(ProcessorLevel()) ? cap : ProcessorLevel();
    }();
    return level;
}

const char* LevelName(TLevel ALevel)
{
    switch (ALevel) {
    case TLevel::Portable: return "portable";
    case TLevel::SSE41: return "sse41";
    case TLevel::AVX2: return "avx2";
    case TLevel::AVX512: return "avx512";
    }
    return "portable";
}

const TProcessorId& Processor()
{
    static const TProcessorId id = Identify();
    return id;
}

bool SlowVectorChains()
{
    static const bool slow = std::strcmp(Processor().Vendor, "AuthenticAMD") == 0 && Processor().Family >= 26;
    return slow;
}

bool PortableOnly() { return Level() == TLevel::Portable; }

#if defined(__x86_64__) || defined(__i386__)
// DetectLevel requires SSSE3 for SSE41, so that level answers both queries.
bool HasSSSE3() { return AtLeast(TLevel::SSE41); }
bool HasSSE41() { return AtLeast(TLevel::SSE41); }
bool HasPCLMUL() { return AtLeast(TLevel::SSE41) && __builtin_cpu_supports("pclmul"); }
bool HasSHA() { return AtLeast(TLevel::SSE41) && CpuidSha(); }
bool HasAVX2() { return AtLeast(TLevel::AVX2); }
bool HasAVX512() { return AtLeast(TLevel::AVX512); }
bool HasVBMIAndGFNI()
{
    return AtLeast(TLevel::AVX512) && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
}
#else
bool HasSSSE3() { return false; }
bool HasSSE41() { return false; }
bool HasPCLMUL() { return false; }
bool HasSHA() { return false; }
bool HasAVX2() { return false; }
bool HasAVX512() { return false; }
bool HasVBMIAndGFNI() { return false; }
#endif

} // namespace TCpuFeatures

} // namespace HashLib
