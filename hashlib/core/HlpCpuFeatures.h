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

} // namespace TCpuFeatures

} // namespace HashLib
