#pragma once
// Processor features for the fast paths. Each algorithm asks once and keeps
// its choice. QUILLSUM_PORTABLE=1 in the environment makes every answer
// false, so the portable code can be tested on any machine.

namespace TCpuFeatures {
bool PortableOnly();
bool HasSSSE3();
bool HasSSE41();
bool HasAVX2();
bool HasSHA(); // SHA-1 / SHA-256 extensions
bool HasPCLMUL();
} // namespace TCpuFeatures
