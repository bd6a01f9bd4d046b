#pragma once
// Processor features for the fast paths. Each algorithm asks once and keeps
// its choice.
//
// The features are grouped in levels. QUILLSUM_ISA in the environment caps
// the level (portable, sse41, avx2, avx512), so every path can be tested on
// a processor that has a higher one; QUILLSUM_PORTABLE=1 is the same as
// QUILLSUM_ISA=portable. An unknown value caps nothing.

namespace HashLib {

namespace TCpuFeatures {

enum class TLevel : int {
    Portable = 0,
    SSE41 = 1,  // with SSSE3, carry-less multiply and the SHA extensions where present
    AVX2 = 2,   // with BMI1 and BMI2
    AVX512 = 3, // F, VL, BW and DQ
};

/// The highest level this processor and system support.
TLevel ProcessorLevel();
/// ProcessorLevel capped by the environment: what the algorithms may use.
TLevel Level();
/// "portable", "sse41", "avx2", "avx512".
const char* LevelName(TLevel ALevel);

bool PortableOnly();
bool HasSSSE3();
bool HasSSE41();
bool HasPCLMUL();
bool HasSHA(); // SHA-1 / SHA-256 extensions
bool HasAVX2();
bool HasAVX512();
bool HasVBMIAndGFNI(); // AVX-512 byte permutes and Galois-field instructions, at the AVX512 level

/// The processor as CPUID names it. Off x86 all is empty or 0.
struct TProcessorId {
    char Vendor[13];  // "AuthenticAMD", "GenuineIntel"
    unsigned Family;  // with the extended family: 26 for AMD's Zen 5
    unsigned Model;   // with the extended model
    char Name[49];    // the brand string, "AMD EPYC 9575F", as the firmware sets it
};
const TProcessorId& Processor();

/// Simple vector integer operations (add, xor, rotation, shuffle) take two
/// cycles where the scalar ones take one: AMD from family 26 (Zen 5) on. Any
/// level's vector code that runs one long chain of dependent operations, as
/// the compression of one BLAKE2 message does, is slower there than the
/// scalar code, which has the same chain at one cycle a step.
bool SlowVectorChains();

} // namespace TCpuFeatures

} // namespace HashLib
