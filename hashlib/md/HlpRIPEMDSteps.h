#pragma once
// The step functions shared by the RIPEMD block functions (RIPEMD-128,
// -160, -256, -320); included only by their .cpp files. Each step adds the
// message word and constant first: they do not depend on the previous step.
#include "core/HlpBits.h"

#include <utility>

#define RMD_F1(x, y, z) ((x) ^ (y) ^ (z))
#define RMD_F2(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define RMD_F3(x, y, z) (((x) | ~(y)) ^ (z))
#define RMD_F4(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define RMD_F5(x, y, z) ((x) ^ ((y) | ~(z)))

// The part of each function that waits for x, the register the previous
// step wrote, comes last; F4 adds its two disjoint halves so that only
// (x & z) is on that path.
#define RMD_ADD_F1(a, x, y, z) a += ((y) ^ (z)) ^ (x)
#define RMD_ADD_F2(a, x, y, z) a += RMD_F2(x, y, z)
#define RMD_ADD_F3(a, x, y, z) a += RMD_F3(x, y, z)
#define RMD_ADD_F4(a, x, y, z)                                                                     \
    a += (y) & ~(z);                                                                               \
    a += (x) & (z)
#define RMD_ADD_F5(a, x, y, z) a += ((y) | ~(z)) ^ (x)

// RIPEMD-128 and -256: four registers per line.
#define RMD_R4(F, a, b, c, d, w, s, k)                                                             \
    a += Bits::LoadLE32(p + 4 * (w)) + (k);                                                        \
    RMD_ADD_##F(a, b, c, d);                                                                       \
    a = Bits::RotateLeft32(a, s)

// RIPEMD-160 and -320: five registers, and the third turns by 10 each step.
#define RMD_R5(F, a, b, c, d, e, w, s, k)                                                          \
    a += Bits::LoadLE32(p + 4 * (w)) + (k);                                                        \
    RMD_ADD_##F(a, b, c, d);                                                                       \
    a = Bits::RotateLeft32(a, s) + e;                                                              \
    c = Bits::RotateLeft32(c, 10)
