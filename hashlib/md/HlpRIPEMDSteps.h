/*
 * Everything here expands in place: each round macro becomes sixteen step pairs, each step an
 * RMD_R4 or RMD_R5, and each of those one RMD_ADD_F* form of a bitwise function. The expansions
 * name the caller's locals directly, so a Compress body must keep p at the start of the current
 * 64-byte block and call its registers a, b, c, d, e and aa, bb, cc, dd, ee; renaming any of them
 * breaks every expansion. In every step the x argument names the register the previous step of
 * that line wrote, and rounds are expanded in numeric order.
 */
#pragma once
// The step functions shared by the RIPEMD block functions (RIPEMD-128,
// -160, -256, -320); included only by their .cpp files. Each step adds the
// message word and constant first: they do not depend on the previous step.
#include "core/HlpBits.h"

#include <utility>

// Bitwise parity: a result bit is 1 when an odd number of the three input bits are 1. With x =
// 0b1100, y = 0b1010 and z = 0b0110 every position holds exactly two ones, so the result is 0. XOR
// is associative and commutative, which is what lets RMD_ADD_F1 group y and z before x. Each F1
// step in the round macros below is paired with the constant 0x00000000.
#define RMD_F1(x, y, z) ((x) ^ (y) ^ (z))
// Bitwise choice steered by x: where a bit of x is 1 the result takes y's bit, where it is 0 it
// takes z's, because x & (y ^ z) keeps the difference between y and z only under x's ones and the
// XOR with z turns that into y. Worked: x = 0xF0, y = 0xAA, z = 0x55 gives y ^ z = 0xFF, AND x =
// 0xF0, XOR z = 0xA5, the high nibble from y and the low from z. This form takes three operations
// and no NOT.
#define RMD_F2(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// x | ~y is 0 only where x is 0 and y is 1, so the result is z's bit there and z inverted
// everywhere else; ~ flips all 32 bits of the uint32_t registers the steps pass in. Worked: x = 0,
// y = 0xFFFF0000, z = 0x12345678 gives x | ~y = 0x0000FFFF and a result of 0x1234A987, the upper
// half of z kept and the lower half inverted.
#define RMD_F3(x, y, z) (((x) | ~(y)) ^ (z))
// Choice steered by z: where z is 1 the result takes x's bit, where it is 0 it takes y's, since z
// & (x ^ y) applies the difference only under z; it is F2's choice with the selector moved from
// the first argument to the third. Worked: x = 0x12345678, y = 0x9ABCDEF0, z = 0x0000FFFF gives x
// ^ y = 0x88888888, AND z = 0x00008888, XOR y = 0x9ABC5678.
#define RMD_F4(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
// y | ~z is 0 only where y is 0 and z is 1, so the result is x's bit there and x inverted
// elsewhere; it is F3's pattern with the inverted operand in the third argument and x on the XOR
// side. Worked: x = 0x0000FFFF, y = 0, z = 0xFFFFFFFF makes y | ~z zero and returns x unchanged;
// with z = 0 instead the result is ~x = 0xFFFF0000.
#define RMD_F5(x, y, z) ((x) ^ ((y) | ~(z)))

// The part of each function that waits for x, the register the previous
// step wrote, comes last; F4 adds its two disjoint halves so that only
// (x & z) is on that path.
#define RMD_ADD_F1(a, x, y, z) a += ((y) ^ (z)) ^ (x)
// Already shaped for the chain: y ^ z inside RMD_F2 needs no x, so x passes only through the AND,
// the outer XOR and the add. Inside RMD_R4 and RMD_R5, x is the second register argument, which
// every round macro fills with the register the step before wrote.
#define RMD_ADD_F2(a, x, y, z) a += RMD_F2(x, y, z)
// ~y needs no x, but the OR with x must finish before z can be XORed in, so x passes through the
// OR, the XOR and the add, one operation more than in RMD_ADD_F1 or RMD_ADD_F5; the whole of
// RMD_F3 is therefore added in one statement.
#define RMD_ADD_F3(a, x, y, z) a += RMD_F3(x, y, z)
// The two terms never share a set bit, y & ~z only where z is 0 and x & z only where z is 1, so
// adding them makes no carries and equals RMD_F4 exactly; this lets the x-free half go into a
// first, leaving one AND and one add on x's path. Worked with the F4 numbers: 0x9ABC0000 +
// 0x00005678 = 0x9ABC5678. The expansion is two statements, so it fits only where a statement
// sequence does, as inside RMD_R4 and RMD_R5, never as the unbraced body of an if or loop.
#define RMD_ADD_F4(a, x, y, z)                                                                     \
    a += (y) & ~(z);                                                                               \
    a += (x) & (z)
// y | ~z needs no x, so x passes only through the final XOR and the add, the same shape as
// RMD_ADD_F1. The result equals RMD_F5 since XOR is commutative; with the F5 example, y | ~z = 0
// and a is increased by x = 0x0000FFFF modulo 2^32.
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

// The rounds, both lines step by step with their published word orders,
// rotations and constants, interleaved so that the processor finds two
// independent chains. RIPEMD-160 and -320 share the five rounds of
// five-register steps (RMD_ROUND5_*), RIPEMD-128 and -256 the four rounds
// of four-register steps (RMD_ROUND4_*); the double-width variants
// exchange a register between the lines after each round.

#define RMD_ROUND5_1                                                                               \
    RMD_R5(F1, a, b, c, d, e, 0, 11, 0x00000000);                                                  \
    RMD_R5(F5, aa, bb, cc, dd, ee, 5,  8, 0x50A28BE6);                                             \
    RMD_R5(F1, e, a, b, c, d, 1, 14, 0x00000000);                                                  \
    RMD_R5(F5, ee, aa, bb, cc, dd, 14,  9, 0x50A28BE6);                                            \
    RMD_R5(F1, d, e, a, b, c, 2, 15, 0x00000000);                                                  \
    RMD_R5(F5, dd, ee, aa, bb, cc, 7,  9, 0x50A28BE6);                                             \
    RMD_R5(F1, c, d, e, a, b, 3, 12, 0x00000000);                                                  \
    RMD_R5(F5, cc, dd, ee, aa, bb, 0, 11, 0x50A28BE6);                                             \
    RMD_R5(F1, b, c, d, e, a, 4,  5, 0x00000000);                                                  \
    RMD_R5(F5, bb, cc, dd, ee, aa, 9, 13, 0x50A28BE6);                                             \
    RMD_R5(F1, a, b, c, d, e, 5,  8, 0x00000000);                                                  \
    RMD_R5(F5, aa, bb, cc, dd, ee, 2, 15, 0x50A28BE6);                                             \
    RMD_R5(F1, e, a, b, c, d, 6,  7, 0x00000000);                                                  \
    RMD_R5(F5, ee, aa, bb, cc, dd, 11, 15, 0x50A28BE6);                                            \
    RMD_R5(F1, d, e, a, b, c, 7,  9, 0x00000000);                                                  \
    RMD_R5(F5, dd, ee, aa, bb, cc, 4,  5, 0x50A28BE6);                                             \
    RMD_R5(F1, c, d, e, a, b, 8, 11, 0x00000000);                                                  \
    RMD_R5(F5, cc, dd, ee, aa, bb, 13,  7, 0x50A28BE6);                                            \
    RMD_R5(F1, b, c, d, e, a, 9, 13, 0x00000000);                                                  \
    RMD_R5(F5, bb, cc, dd, ee, aa, 6,  7, 0x50A28BE6);                                             \
    RMD_R5(F1, a, b, c, d, e, 10, 14, 0x00000000);                                                 \
    RMD_R5(F5, aa, bb, cc, dd, ee, 15,  8, 0x50A28BE6);                                            \
    RMD_R5(F1, e, a, b, c, d, 11, 15, 0x00000000);                                                 \
    RMD_R5(F5, ee, aa, bb, cc, dd, 8, 11, 0x50A28BE6);                                             \
    RMD_R5(F1, d, e, a, b, c, 12,  6, 0x00000000);                                                 \
    RMD_R5(F5, dd, ee, aa, bb, cc, 1, 14, 0x50A28BE6);                                             \
    RMD_R5(F1, c, d, e, a, b, 13,  7, 0x00000000);                                                 \
    RMD_R5(F5, cc, dd, ee, aa, bb, 10, 14, 0x50A28BE6);                                            \
    RMD_R5(F1, b, c, d, e, a, 14,  9, 0x00000000);                                                 \
    RMD_R5(F5, bb, cc, dd, ee, aa, 3, 12, 0x50A28BE6);                                             \
    RMD_R5(F1, a, b, c, d, e, 15,  8, 0x00000000);                                                 \
    RMD_R5(F5, aa, bb, cc, dd, ee, 12,  6, 0x50A28BE6)

// Second five-register round: the left line uses F2 with 0x5A827999, the right F4 with 0x5C4DD124,
// and in each line the sixteen word indices are a permutation of 0 to 15, so every word is read
// once. Writing starts at e and ee because the written register moves back one place per step:
// ROUND5_1's sixteen steps wrote a, e, d, c, b three times and then a (16 = 3·5 + 1), so step
// seventeen falls on e. In RIPEMD-320, a and aa are exchanged just before this round, so the first
// x here holds the right line's last result.
#define RMD_ROUND5_2                                                                               \
    RMD_R5(F2, e, a, b, c, d, 7,  7, 0x5A827999);                                                  \
    RMD_R5(F4, ee, aa, bb, cc, dd, 6,  9, 0x5C4DD124);                                             \
    RMD_R5(F2, d, e, a, b, c, 4,  6, 0x5A827999);                                                  \
    RMD_R5(F4, dd, ee, aa, bb, cc, 11, 13, 0x5C4DD124);                                            \
    RMD_R5(F2, c, d, e, a, b, 13,  8, 0x5A827999);                                                 \
    RMD_R5(F4, cc, dd, ee, aa, bb, 3, 15, 0x5C4DD124);                                             \
    RMD_R5(F2, b, c, d, e, a, 1, 13, 0x5A827999);                                                  \
    RMD_R5(F4, bb, cc, dd, ee, aa, 7,  7, 0x5C4DD124);                                             \
    RMD_R5(F2, a, b, c, d, e, 10, 11, 0x5A827999);                                                 \
    RMD_R5(F4, aa, bb, cc, dd, ee, 0, 12, 0x5C4DD124);                                             \
    RMD_R5(F2, e, a, b, c, d, 6,  9, 0x5A827999);                                                  \
    RMD_R5(F4, ee, aa, bb, cc, dd, 13,  8, 0x5C4DD124);                                            \
    RMD_R5(F2, d, e, a, b, c, 15,  7, 0x5A827999);                                                 \
    RMD_R5(F4, dd, ee, aa, bb, cc, 5,  9, 0x5C4DD124);                                             \
    RMD_R5(F2, c, d, e, a, b, 3, 15, 0x5A827999);                                                  \
    RMD_R5(F4, cc, dd, ee, aa, bb, 10, 11, 0x5C4DD124);                                            \
    RMD_R5(F2, b, c, d, e, a, 12,  7, 0x5A827999);                                                 \
    RMD_R5(F4, bb, cc, dd, ee, aa, 14,  7, 0x5C4DD124);                                            \
    RMD_R5(F2, a, b, c, d, e, 0, 12, 0x5A827999);                                                  \
    RMD_R5(F4, aa, bb, cc, dd, ee, 15,  7, 0x5C4DD124);                                            \
    RMD_R5(F2, e, a, b, c, d, 9, 15, 0x5A827999);                                                  \
    RMD_R5(F4, ee, aa, bb, cc, dd, 8, 12, 0x5C4DD124);                                             \
    RMD_R5(F2, d, e, a, b, c, 5,  9, 0x5A827999);                                                  \
    RMD_R5(F4, dd, ee, aa, bb, cc, 12,  7, 0x5C4DD124);                                            \
    RMD_R5(F2, c, d, e, a, b, 2, 11, 0x5A827999);                                                  \
    RMD_R5(F4, cc, dd, ee, aa, bb, 4,  6, 0x5C4DD124);                                             \
    RMD_R5(F2, b, c, d, e, a, 14,  7, 0x5A827999);                                                 \
    RMD_R5(F4, bb, cc, dd, ee, aa, 9, 15, 0x5C4DD124);                                             \
    RMD_R5(F2, a, b, c, d, e, 11, 13, 0x5A827999);                                                 \
    RMD_R5(F4, aa, bb, cc, dd, ee, 1, 13, 0x5C4DD124);                                             \
    RMD_R5(F2, e, a, b, c, d, 8, 12, 0x5A827999);                                                  \
    RMD_R5(F4, ee, aa, bb, cc, dd, 2, 11, 0x5C4DD124)

// Both lines use F3 in this round, the left with 0x6ED9EBA1 and the right with 0x6D703EF3, so only
// word order, rotations and constants tell them apart. After 32 steps, six cycles of five plus
// two, the first write falls on d and dd. Each step also turns its third register argument left by
// 10; in the first step that is a, so 0x00000001 there would become 0x00000400. In RIPEMD-320, b
// and bb have been exchanged just before this round.
#define RMD_ROUND5_3                                                                               \
    RMD_R5(F3, d, e, a, b, c, 3, 11, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, dd, ee, aa, bb, cc, 15,  9, 0x6D703EF3);                                            \
    RMD_R5(F3, c, d, e, a, b, 10, 13, 0x6ED9EBA1);                                                 \
    RMD_R5(F3, cc, dd, ee, aa, bb, 5,  7, 0x6D703EF3);                                             \
    RMD_R5(F3, b, c, d, e, a, 14,  6, 0x6ED9EBA1);                                                 \
    RMD_R5(F3, bb, cc, dd, ee, aa, 1, 15, 0x6D703EF3);                                             \
    RMD_R5(F3, a, b, c, d, e, 4,  7, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, aa, bb, cc, dd, ee, 3, 11, 0x6D703EF3);                                             \
    RMD_R5(F3, e, a, b, c, d, 9, 14, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, ee, aa, bb, cc, dd, 7,  8, 0x6D703EF3);                                             \
    RMD_R5(F3, d, e, a, b, c, 15,  9, 0x6ED9EBA1);                                                 \
    RMD_R5(F3, dd, ee, aa, bb, cc, 14,  6, 0x6D703EF3);                                            \
    RMD_R5(F3, c, d, e, a, b, 8, 13, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, cc, dd, ee, aa, bb, 6,  6, 0x6D703EF3);                                             \
    RMD_R5(F3, b, c, d, e, a, 1, 15, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, bb, cc, dd, ee, aa, 9, 14, 0x6D703EF3);                                             \
    RMD_R5(F3, a, b, c, d, e, 2, 14, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, aa, bb, cc, dd, ee, 11, 12, 0x6D703EF3);                                            \
    RMD_R5(F3, e, a, b, c, d, 7,  8, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, ee, aa, bb, cc, dd, 8, 13, 0x6D703EF3);                                             \
    RMD_R5(F3, d, e, a, b, c, 0, 13, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, dd, ee, aa, bb, cc, 12,  5, 0x6D703EF3);                                            \
    RMD_R5(F3, c, d, e, a, b, 6,  6, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, cc, dd, ee, aa, bb, 2, 14, 0x6D703EF3);                                             \
    RMD_R5(F3, b, c, d, e, a, 13,  5, 0x6ED9EBA1);                                                 \
    RMD_R5(F3, bb, cc, dd, ee, aa, 10, 13, 0x6D703EF3);                                            \
    RMD_R5(F3, a, b, c, d, e, 11, 12, 0x6ED9EBA1);                                                 \
    RMD_R5(F3, aa, bb, cc, dd, ee, 0, 13, 0x6D703EF3);                                             \
    RMD_R5(F3, e, a, b, c, d, 5,  7, 0x6ED9EBA1);                                                  \
    RMD_R5(F3, ee, aa, bb, cc, dd, 4,  7, 0x6D703EF3);                                             \
    RMD_R5(F3, d, e, a, b, c, 12,  5, 0x6ED9EBA1);                                                 \
    RMD_R5(F3, dd, ee, aa, bb, cc, 13,  5, 0x6D703EF3)

// Fourth five-register round: left F4 with 0x8F1BBCDC, right F2 with 0x7A6D76E9; 48 steps, nine
// cycles of five plus three, put the first write on c and cc. ROUND4_4 below uses the same word
// orders and rotation amounts but its own function and constant for the right line. Across all the
// round macros here the rotation amounts lie between 5 and 15, and each line's word indices within
// one round form a permutation of 0 to 15.
#define RMD_ROUND5_4                                                                               \
    RMD_R5(F4, c, d, e, a, b, 1, 11, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, cc, dd, ee, aa, bb, 8, 15, 0x7A6D76E9);                                             \
    RMD_R5(F4, b, c, d, e, a, 9, 12, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, bb, cc, dd, ee, aa, 6,  5, 0x7A6D76E9);                                             \
    RMD_R5(F4, a, b, c, d, e, 11, 14, 0x8F1BBCDC);                                                 \
    RMD_R5(F2, aa, bb, cc, dd, ee, 4,  8, 0x7A6D76E9);                                             \
    RMD_R5(F4, e, a, b, c, d, 10, 15, 0x8F1BBCDC);                                                 \
    RMD_R5(F2, ee, aa, bb, cc, dd, 1, 11, 0x7A6D76E9);                                             \
    RMD_R5(F4, d, e, a, b, c, 0, 14, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, dd, ee, aa, bb, cc, 3, 14, 0x7A6D76E9);                                             \
    RMD_R5(F4, c, d, e, a, b, 8, 15, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, cc, dd, ee, aa, bb, 11, 14, 0x7A6D76E9);                                            \
    RMD_R5(F4, b, c, d, e, a, 12,  9, 0x8F1BBCDC);                                                 \
    RMD_R5(F2, bb, cc, dd, ee, aa, 15,  6, 0x7A6D76E9);                                            \
    RMD_R5(F4, a, b, c, d, e, 4,  8, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, aa, bb, cc, dd, ee, 0, 14, 0x7A6D76E9);                                             \
    RMD_R5(F4, e, a, b, c, d, 13,  9, 0x8F1BBCDC);                                                 \
    RMD_R5(F2, ee, aa, bb, cc, dd, 5,  6, 0x7A6D76E9);                                             \
    RMD_R5(F4, d, e, a, b, c, 3, 14, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, dd, ee, aa, bb, cc, 12,  9, 0x7A6D76E9);                                            \
    RMD_R5(F4, c, d, e, a, b, 7,  5, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, cc, dd, ee, aa, bb, 2, 12, 0x7A6D76E9);                                             \
    RMD_R5(F4, b, c, d, e, a, 15,  6, 0x8F1BBCDC);                                                 \
    RMD_R5(F2, bb, cc, dd, ee, aa, 13,  9, 0x7A6D76E9);                                            \
    RMD_R5(F4, a, b, c, d, e, 14,  8, 0x8F1BBCDC);                                                 \
    RMD_R5(F2, aa, bb, cc, dd, ee, 9, 12, 0x7A6D76E9);                                             \
    RMD_R5(F4, e, a, b, c, d, 5,  6, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, ee, aa, bb, cc, dd, 7,  5, 0x7A6D76E9);                                             \
    RMD_R5(F4, d, e, a, b, c, 6,  5, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, dd, ee, aa, bb, cc, 10, 15, 0x7A6D76E9);                                            \
    RMD_R5(F4, c, d, e, a, b, 2, 12, 0x8F1BBCDC);                                                  \
    RMD_R5(F2, cc, dd, ee, aa, bb, 14,  8, 0x7A6D76E9)

// Last five-register round: left F5 with 0xA953FD4E, right F1 with constant 0, the reverse of
// ROUND5_1's function pair; in round k the left line uses F_k and the right F_(6−k). Its first
// write lands on b after 64 steps, twelve cycles plus four, and its sixteen steps bring each line
// to 80, a multiple of five, so the role rotation ends where ROUND5_1 began. RIPEMD-160 then adds
// the lines crosswise, while RIPEMD-320 swaps e and ee and feeds each register forward separately.
#define RMD_ROUND5_5                                                                               \
    RMD_R5(F5, b, c, d, e, a, 4,  9, 0xA953FD4E);                                                  \
    RMD_R5(F1, bb, cc, dd, ee, aa, 12,  8, 0x00000000);                                            \
    RMD_R5(F5, a, b, c, d, e, 0, 15, 0xA953FD4E);                                                  \
    RMD_R5(F1, aa, bb, cc, dd, ee, 15,  5, 0x00000000);                                            \
    RMD_R5(F5, e, a, b, c, d, 5,  5, 0xA953FD4E);                                                  \
    RMD_R5(F1, ee, aa, bb, cc, dd, 10, 12, 0x00000000);                                            \
    RMD_R5(F5, d, e, a, b, c, 9, 11, 0xA953FD4E);                                                  \
    RMD_R5(F1, dd, ee, aa, bb, cc, 4,  9, 0x00000000);                                             \
    RMD_R5(F5, c, d, e, a, b, 7,  6, 0xA953FD4E);                                                  \
    RMD_R5(F1, cc, dd, ee, aa, bb, 1, 12, 0x00000000);                                             \
    RMD_R5(F5, b, c, d, e, a, 12,  8, 0xA953FD4E);                                                 \
    RMD_R5(F1, bb, cc, dd, ee, aa, 5,  5, 0x00000000);                                             \
    RMD_R5(F5, a, b, c, d, e, 2, 13, 0xA953FD4E);                                                  \
    RMD_R5(F1, aa, bb, cc, dd, ee, 8, 14, 0x00000000);                                             \
    RMD_R5(F5, e, a, b, c, d, 10, 12, 0xA953FD4E);                                                 \
    RMD_R5(F1, ee, aa, bb, cc, dd, 7,  6, 0x00000000);                                             \
    RMD_R5(F5, d, e, a, b, c, 14,  5, 0xA953FD4E);                                                 \
    RMD_R5(F1, dd, ee, aa, bb, cc, 6,  8, 0x00000000);                                             \
    RMD_R5(F5, c, d, e, a, b, 1, 12, 0xA953FD4E);                                                  \
    RMD_R5(F1, cc, dd, ee, aa, bb, 2, 13, 0x00000000);                                             \
    RMD_R5(F5, b, c, d, e, a, 3, 13, 0xA953FD4E);                                                  \
    RMD_R5(F1, bb, cc, dd, ee, aa, 13,  6, 0x00000000);                                            \
    RMD_R5(F5, a, b, c, d, e, 8, 14, 0xA953FD4E);                                                  \
    RMD_R5(F1, aa, bb, cc, dd, ee, 14,  5, 0x00000000);                                            \
    RMD_R5(F5, e, a, b, c, d, 11, 11, 0xA953FD4E);                                                 \
    RMD_R5(F1, ee, aa, bb, cc, dd, 0, 15, 0x00000000);                                             \
    RMD_R5(F5, d, e, a, b, c, 6,  8, 0xA953FD4E);                                                  \
    RMD_R5(F1, dd, ee, aa, bb, cc, 3, 13, 0x00000000);                                             \
    RMD_R5(F5, c, d, e, a, b, 15,  5, 0xA953FD4E);                                                 \
    RMD_R5(F1, cc, dd, ee, aa, bb, 9, 11, 0x00000000);                                             \
    RMD_R5(F5, b, c, d, e, a, 13,  6, 0xA953FD4E);                                                 \
    RMD_R5(F1, bb, cc, dd, ee, aa, 11, 11, 0x00000000)

// First four-register round: left F1 with constant 0, right F4 with 0x50A28BE6. With four
// registers the written one cycles a, d, c, b, and sixteen steps are exactly four cycles, so every
// ROUND4 macro begins writing at a and aa. RMD_R4 has no e term and no rotate-by-10. Word orders,
// rotations and the right constant match ROUND5_1's; the right word index is (5 + 9·i) mod 16 for
// step i, so steps 0, 1 and 2 read words 5, 14 and 7 (23 mod 16).
#define RMD_ROUND4_1                                                                               \
    RMD_R4(F1, a, b, c, d, 0, 11, 0x00000000);                                                     \
    RMD_R4(F4, aa, bb, cc, dd, 5,  8, 0x50A28BE6);                                                 \
    RMD_R4(F1, d, a, b, c, 1, 14, 0x00000000);                                                     \
    RMD_R4(F4, dd, aa, bb, cc, 14,  9, 0x50A28BE6);                                                \
    RMD_R4(F1, c, d, a, b, 2, 15, 0x00000000);                                                     \
    RMD_R4(F4, cc, dd, aa, bb, 7,  9, 0x50A28BE6);                                                 \
    RMD_R4(F1, b, c, d, a, 3, 12, 0x00000000);                                                     \
    RMD_R4(F4, bb, cc, dd, aa, 0, 11, 0x50A28BE6);                                                 \
    RMD_R4(F1, a, b, c, d, 4,  5, 0x00000000);                                                     \
    RMD_R4(F4, aa, bb, cc, dd, 9, 13, 0x50A28BE6);                                                 \
    RMD_R4(F1, d, a, b, c, 5,  8, 0x00000000);                                                     \
    RMD_R4(F4, dd, aa, bb, cc, 2, 15, 0x50A28BE6);                                                 \
    RMD_R4(F1, c, d, a, b, 6,  7, 0x00000000);                                                     \
    RMD_R4(F4, cc, dd, aa, bb, 11, 15, 0x50A28BE6);                                                \
    RMD_R4(F1, b, c, d, a, 7,  9, 0x00000000);                                                     \
    RMD_R4(F4, bb, cc, dd, aa, 4,  5, 0x50A28BE6);                                                 \
    RMD_R4(F1, a, b, c, d, 8, 11, 0x00000000);                                                     \
    RMD_R4(F4, aa, bb, cc, dd, 13,  7, 0x50A28BE6);                                                \
    RMD_R4(F1, d, a, b, c, 9, 13, 0x00000000);                                                     \
    RMD_R4(F4, dd, aa, bb, cc, 6,  7, 0x50A28BE6);                                                 \
    RMD_R4(F1, c, d, a, b, 10, 14, 0x00000000);                                                    \
    RMD_R4(F4, cc, dd, aa, bb, 15,  8, 0x50A28BE6);                                                \
    RMD_R4(F1, b, c, d, a, 11, 15, 0x00000000);                                                    \
    RMD_R4(F4, bb, cc, dd, aa, 8, 11, 0x50A28BE6);                                                 \
    RMD_R4(F1, a, b, c, d, 12,  6, 0x00000000);                                                    \
    RMD_R4(F4, aa, bb, cc, dd, 1, 14, 0x50A28BE6);                                                 \
    RMD_R4(F1, d, a, b, c, 13,  7, 0x00000000);                                                    \
    RMD_R4(F4, dd, aa, bb, cc, 10, 14, 0x50A28BE6);                                                \
    RMD_R4(F1, c, d, a, b, 14,  9, 0x00000000);                                                    \
    RMD_R4(F4, cc, dd, aa, bb, 3, 12, 0x50A28BE6);                                                 \
    RMD_R4(F1, b, c, d, a, 15,  8, 0x00000000);                                                    \
    RMD_R4(F4, bb, cc, dd, aa, 12,  6, 0x50A28BE6)

// Second four-register round: left F2 with 0x5A827999, right F3 with 0x5C4DD124. Words, rotations
// and constants equal ROUND5_2's; only the right function differs, F3 where the five-register
// round has F4, since round k pairs F_k on the left with F_(5−k) on the right. In RIPEMD-256, a
// and aa are exchanged just before, so the first step of each line adds into the value the other
// line left in that register.
#define RMD_ROUND4_2                                                                               \
    RMD_R4(F2, a, b, c, d, 7,  7, 0x5A827999);                                                     \
    RMD_R4(F3, aa, bb, cc, dd, 6,  9, 0x5C4DD124);                                                 \
    RMD_R4(F2, d, a, b, c, 4,  6, 0x5A827999);                                                     \
    RMD_R4(F3, dd, aa, bb, cc, 11, 13, 0x5C4DD124);                                                \
    RMD_R4(F2, c, d, a, b, 13,  8, 0x5A827999);                                                    \
    RMD_R4(F3, cc, dd, aa, bb, 3, 15, 0x5C4DD124);                                                 \
    RMD_R4(F2, b, c, d, a, 1, 13, 0x5A827999);                                                     \
    RMD_R4(F3, bb, cc, dd, aa, 7,  7, 0x5C4DD124);                                                 \
    RMD_R4(F2, a, b, c, d, 10, 11, 0x5A827999);                                                    \
    RMD_R4(F3, aa, bb, cc, dd, 0, 12, 0x5C4DD124);                                                 \
    RMD_R4(F2, d, a, b, c, 6,  9, 0x5A827999);                                                     \
    RMD_R4(F3, dd, aa, bb, cc, 13,  8, 0x5C4DD124);                                                \
    RMD_R4(F2, c, d, a, b, 15,  7, 0x5A827999);                                                    \
    RMD_R4(F3, cc, dd, aa, bb, 5,  9, 0x5C4DD124);                                                 \
    RMD_R4(F2, b, c, d, a, 3, 15, 0x5A827999);                                                     \
    RMD_R4(F3, bb, cc, dd, aa, 10, 11, 0x5C4DD124);                                                \
    RMD_R4(F2, a, b, c, d, 12,  7, 0x5A827999);                                                    \
    RMD_R4(F3, aa, bb, cc, dd, 14,  7, 0x5C4DD124);                                                \
    RMD_R4(F2, d, a, b, c, 0, 12, 0x5A827999);                                                     \
    RMD_R4(F3, dd, aa, bb, cc, 15,  7, 0x5C4DD124);                                                \
    RMD_R4(F2, c, d, a, b, 9, 15, 0x5A827999);                                                     \
    RMD_R4(F3, cc, dd, aa, bb, 8, 12, 0x5C4DD124);                                                 \
    RMD_R4(F2, b, c, d, a, 5,  9, 0x5A827999);                                                     \
    RMD_R4(F3, bb, cc, dd, aa, 12,  7, 0x5C4DD124);                                                \
    RMD_R4(F2, a, b, c, d, 2, 11, 0x5A827999);                                                     \
    RMD_R4(F3, aa, bb, cc, dd, 4,  6, 0x5C4DD124);                                                 \
    RMD_R4(F2, d, a, b, c, 14,  7, 0x5A827999);                                                    \
    RMD_R4(F3, dd, aa, bb, cc, 9, 15, 0x5C4DD124);                                                 \
    RMD_R4(F2, c, d, a, b, 11, 13, 0x5A827999);                                                    \
    RMD_R4(F3, cc, dd, aa, bb, 1, 13, 0x5C4DD124);                                                 \
    RMD_R4(F2, b, c, d, a, 8, 12, 0x5A827999);                                                     \
    RMD_R4(F3, bb, cc, dd, aa, 2, 11, 0x5C4DD124)

// Third four-register round: left F3 with 0x6ED9EBA1, right F2 with 0x6D703EF3, sharing words,
// rotations and constants with ROUND5_3, whose right line uses F3 instead. The first step writes a
// from x = b, which ROUND4_2's last step wrote; in RIPEMD-256, b and bb are exchanged just before,
// so that x comes from the other line.
#define RMD_ROUND4_3                                                                               \
    RMD_R4(F3, a, b, c, d, 3, 11, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, aa, bb, cc, dd, 15,  9, 0x6D703EF3);                                                \
    RMD_R4(F3, d, a, b, c, 10, 13, 0x6ED9EBA1);                                                    \
    RMD_R4(F2, dd, aa, bb, cc, 5,  7, 0x6D703EF3);                                                 \
    RMD_R4(F3, c, d, a, b, 14,  6, 0x6ED9EBA1);                                                    \
    RMD_R4(F2, cc, dd, aa, bb, 1, 15, 0x6D703EF3);                                                 \
    RMD_R4(F3, b, c, d, a, 4,  7, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, bb, cc, dd, aa, 3, 11, 0x6D703EF3);                                                 \
    RMD_R4(F3, a, b, c, d, 9, 14, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, aa, bb, cc, dd, 7,  8, 0x6D703EF3);                                                 \
    RMD_R4(F3, d, a, b, c, 15,  9, 0x6ED9EBA1);                                                    \
    RMD_R4(F2, dd, aa, bb, cc, 14,  6, 0x6D703EF3);                                                \
    RMD_R4(F3, c, d, a, b, 8, 13, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, cc, dd, aa, bb, 6,  6, 0x6D703EF3);                                                 \
    RMD_R4(F3, b, c, d, a, 1, 15, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, bb, cc, dd, aa, 9, 14, 0x6D703EF3);                                                 \
    RMD_R4(F3, a, b, c, d, 2, 14, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, aa, bb, cc, dd, 11, 12, 0x6D703EF3);                                                \
    RMD_R4(F3, d, a, b, c, 7,  8, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, dd, aa, bb, cc, 8, 13, 0x6D703EF3);                                                 \
    RMD_R4(F3, c, d, a, b, 0, 13, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, cc, dd, aa, bb, 12,  5, 0x6D703EF3);                                                \
    RMD_R4(F3, b, c, d, a, 6,  6, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, bb, cc, dd, aa, 2, 14, 0x6D703EF3);                                                 \
    RMD_R4(F3, a, b, c, d, 13,  5, 0x6ED9EBA1);                                                    \
    RMD_R4(F2, aa, bb, cc, dd, 10, 13, 0x6D703EF3);                                                \
    RMD_R4(F3, d, a, b, c, 11, 12, 0x6ED9EBA1);                                                    \
    RMD_R4(F2, dd, aa, bb, cc, 0, 13, 0x6D703EF3);                                                 \
    RMD_R4(F3, c, d, a, b, 5,  7, 0x6ED9EBA1);                                                     \
    RMD_R4(F2, cc, dd, aa, bb, 4,  7, 0x6D703EF3);                                                 \
    RMD_R4(F3, b, c, d, a, 12,  5, 0x6ED9EBA1);                                                    \
    RMD_R4(F2, bb, cc, dd, aa, 13,  5, 0x6D703EF3)

// Last four-register round: left F4 with 0x8F1BBCDC, right F1 with constant 0. Words and rotations
// equal ROUND5_4's, but the right line differs in both function (F1 for F2) and constant (0 for
// 0x7A6D76E9). Its last step in each line writes b and bb, completing 64 steps per line;
// RIPEMD-256 then swaps d and dd and adds each register's own start value.
#define RMD_ROUND4_4                                                                               \
    RMD_R4(F4, a, b, c, d, 1, 11, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, aa, bb, cc, dd, 8, 15, 0x00000000);                                                 \
    RMD_R4(F4, d, a, b, c, 9, 12, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, dd, aa, bb, cc, 6,  5, 0x00000000);                                                 \
    RMD_R4(F4, c, d, a, b, 11, 14, 0x8F1BBCDC);                                                    \
    RMD_R4(F1, cc, dd, aa, bb, 4,  8, 0x00000000);                                                 \
    RMD_R4(F4, b, c, d, a, 10, 15, 0x8F1BBCDC);                                                    \
    RMD_R4(F1, bb, cc, dd, aa, 1, 11, 0x00000000);                                                 \
    RMD_R4(F4, a, b, c, d, 0, 14, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, aa, bb, cc, dd, 3, 14, 0x00000000);                                                 \
    RMD_R4(F4, d, a, b, c, 8, 15, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, dd, aa, bb, cc, 11, 14, 0x00000000);                                                \
    RMD_R4(F4, c, d, a, b, 12,  9, 0x8F1BBCDC);                                                    \
    RMD_R4(F1, cc, dd, aa, bb, 15,  6, 0x00000000);                                                \
    RMD_R4(F4, b, c, d, a, 4,  8, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, bb, cc, dd, aa, 0, 14, 0x00000000);                                                 \
    RMD_R4(F4, a, b, c, d, 13,  9, 0x8F1BBCDC);                                                    \
    RMD_R4(F1, aa, bb, cc, dd, 5,  6, 0x00000000);                                                 \
    RMD_R4(F4, d, a, b, c, 3, 14, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, dd, aa, bb, cc, 12,  9, 0x00000000);                                                \
    RMD_R4(F4, c, d, a, b, 7,  5, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, cc, dd, aa, bb, 2, 12, 0x00000000);                                                 \
    RMD_R4(F4, b, c, d, a, 15,  6, 0x8F1BBCDC);                                                    \
    RMD_R4(F1, bb, cc, dd, aa, 13,  9, 0x00000000);                                                \
    RMD_R4(F4, a, b, c, d, 14,  8, 0x8F1BBCDC);                                                    \
    RMD_R4(F1, aa, bb, cc, dd, 9, 12, 0x00000000);                                                 \
    RMD_R4(F4, d, a, b, c, 5,  6, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, dd, aa, bb, cc, 7,  5, 0x00000000);                                                 \
    RMD_R4(F4, c, d, a, b, 6,  5, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, cc, dd, aa, bb, 10, 15, 0x00000000);                                                \
    RMD_R4(F4, b, c, d, a, 2, 12, 0x8F1BBCDC);                                                     \
    RMD_R4(F1, bb, cc, dd, aa, 14,  8, 0x00000000)
