/*
 * Reports which x86 instruction-set extensions the processor has. Every answer is false on other
 * architectures, and also when QUILLSUM_PORTABLE is set to a non-empty value other than "0".
 */
#include "HlpCpuFeatures.h"

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace TCpuFeatures {

bool PortableOnly()
{
    // The variable is read once, on the first call; later changes to it have no effect.
    static const bool portable = [] {
        const char* v = std::getenv("QUILLSUM_PORTABLE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return portable;
}

#if defined(__x86_64__) || defined(__i386__)
namespace {
bool Allowed()
{
    // This fills in the data that __builtin_cpu_supports reads, so a query works even if it comes
    // before static initialisation has done so.
    __builtin_cpu_init();
    return !PortableOnly();
}

bool CpuidSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // CPUID leaf 7, subleaf 0, reports the SHA extensions in bit 29 of EBX.
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && ((b >> 29) & 1);
}
} // namespace

bool HasSSSE3() { return Allowed() && __builtin_cpu_supports("ssse3"); }
bool HasSSE41() { return Allowed() && __builtin_cpu_supports("sse4.1"); }
bool HasAVX2() { return Allowed() && __builtin_cpu_supports("avx2"); }
bool HasPCLMUL() { return Allowed() && __builtin_cpu_supports("pclmul"); }
// SHA is reported only when SSE4.1 is present too.
bool HasSHA() { return !PortableOnly() && HasSSE41() && CpuidSha(); }
#else
bool HasSSSE3() { return false; }
bool HasSSE41() { return false; }
bool HasAVX2() { return false; }
bool HasPCLMUL() { return false; }
bool HasSHA() { return false; }
#endif

} // namespace TCpuFeatures
