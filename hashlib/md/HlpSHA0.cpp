/*
 * Computes SHA-0 and SHA-1 over 64-byte blocks with five 32-bit chaining words. CompressPortable
 * is one unrolled compression in which the schedule rotation ARot, 0 or 1, is the only difference
 * between the two. TSHA0 holds a block function and the exact class it was built for.
 * CompressBlocks sends blocks to that function when the object is of that class, and otherwise to
 * CompressThroughExpand, which builds the 80-word schedule with the virtual Expand. Finish appends
 * the big-endian bit length, and GetResult writes State out big-endian.
 */
#include "md/HlpSHA0.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"

namespace HashLib {

namespace {

// The schedule lives in a 16-word ring: word t overwrites word t - 16.
// ARot is 0 for SHA-0 and 1 for SHA-1; nothing else differs.
#define SHA_LOAD(i) (w[i] = Bits::LoadBE32(p + 4 * (i)))
// Word i is written into the slot of word i - 16, after words i - 3, i - 8 and i - 14 are read
// from the same ring; for i = 16 the slots are 13, 8, 2 and 0.
#define SHA_MIX(i)                                                                                 \
    (w[(i) & 15] = Bits::RotateLeft32(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ \
                                          w[(i) & 15],                                             \
                                      ARot))
#define SHA_CH(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA_PARITY(b, c, d) ((b) ^ (c) ^ (d))
// b & c and d & (b ^ c) never share a set bit, so + gives the same majority as |.
#define SHA_MAJ(b, c, d) (((b) & (c)) + ((d) & ((b) ^ (c))))
// Constant and word first: they are ready early and keep the chain short.
#define SHA_STEP(a, b, c, d, e, f, k, word)                                                        \
    e += (k) + (word);                                                                             \
    e += f(b, c, d);                                                                               \
    e += Bits::RotateLeft32(a, 5);                                                                 \
    b = Bits::RotateLeft32(b, 30)
#define SHA_R0(a, b, c, d, e, i) SHA_STEP(a, b, c, d, e, SHA_CH, 0x5A827999u, SHA_LOAD(i))
#define SHA_R1(a, b, c, d, e, i) SHA_STEP(a, b, c, d, e, SHA_CH, 0x5A827999u, SHA_MIX(i))
#define SHA_R2(a, b, c, d, e, i) SHA_STEP(a, b, c, d, e, SHA_PARITY, 0x6ED9EBA1u, SHA_MIX(i))
#define SHA_R3(a, b, c, d, e, i) SHA_STEP(a, b, c, d, e, SHA_MAJ, 0x8F1BBCDCu, SHA_MIX(i))
#define SHA_R4(a, b, c, d, e, i) SHA_STEP(a, b, c, d, e, SHA_PARITY, 0xCA62C1D6u, SHA_MIX(i))
// Each step adds into its e and rotates its b. Passing the names shifted by one per step replaces
// moving the five words, and after five steps the names line up again.
#define SHA_FIVE(R, i)                                                                             \
    R(a, b, c, d, e, (i));                                                                         \
    R(e, a, b, c, d, (i) + 1);                                                                     \
    R(d, e, a, b, c, (i) + 2);                                                                     \
    R(c, d, e, a, b, (i) + 3);                                                                     \
    R(b, c, d, e, a, (i) + 4)

template <int ARot>
void CompressPortable(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    uint32_t w[16];
    uint32_t a = AState[0], b = AState[1], c = AState[2], d = AState[3], e = AState[4];
    const uint8_t* p = AData;
    for (size_t n = ABlockCount; n != 0; --n, p += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;

        SHA_FIVE(SHA_R0, 0);
        SHA_FIVE(SHA_R0, 5);
        SHA_FIVE(SHA_R0, 10);
        // Step 15 begins a group of five that reaches into the expanded words, so it is written
        // out alone with the load form while steps 16..19 mix.
        SHA_R0(a, b, c, d, e, 15);
        SHA_R1(e, a, b, c, d, 16);
        SHA_R1(d, e, a, b, c, 17);
        SHA_R1(c, d, e, a, b, 18);
        SHA_R1(b, c, d, e, a, 19);

        SHA_FIVE(SHA_R2, 20);
        SHA_FIVE(SHA_R2, 25);
        SHA_FIVE(SHA_R2, 30);
        SHA_FIVE(SHA_R2, 35);

        SHA_FIVE(SHA_R3, 40);
        SHA_FIVE(SHA_R3, 45);
        SHA_FIVE(SHA_R3, 50);
        SHA_FIVE(SHA_R3, 55);

        SHA_FIVE(SHA_R4, 60);
        SHA_FIVE(SHA_R4, 65);
        SHA_FIVE(SHA_R4, 70);
        SHA_FIVE(SHA_R4, 75);

        a += a0;
        b += b0;
        c += c0;
        d += d0;
        e += e0;
    }
    AState[0] = a;
    AState[1] = b;
    AState[2] = c;
    AState[3] = d;
    AState[4] = e;
    // Once per run, not per block.
    TArrayOps::SecureZero(w, sizeof(w));
}

#undef SHA_LOAD
#undef SHA_MIX
#undef SHA_CH
#undef SHA_PARITY
#undef SHA_MAJ
#undef SHA_STEP
#undef SHA_R0
#undef SHA_R1
#undef SHA_R2
#undef SHA_R3
#undef SHA_R4
#undef SHA_FIVE

} // namespace

void TSHA0::CompressSHA0(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    CompressPortable<0>(AState, AData, ABlockCount);
}

void TSHA0::CompressSHA1(uint32_t* AState, const uint8_t* AData, size_t ABlockCount)
{
    CompressPortable<1>(AState, AData, ABlockCount);
}

// Exact TSHA0 objects use the unrolled SHA-0 function; a subclass that calls this constructor
// keeps CompressClass at TSHA0 and so goes through its own Expand.
TSHA0::TSHA0() : TSHA0(&TSHA0::CompressSHA0, typeid(TSHA0)) {}

// The base gets a 20-byte digest and 64-byte blocks; State holds five zero words until Initialize
// sets them.
TSHA0::TSHA0(TCompressFunction ACompress, const std::type_info& AClass)
    : TBlockHash(20, 64, -1), State(5, 0), Compress(ACompress), CompressClass(&AClass)
{
}

void TSHA0::Initialize()
{
    State[0] = 0x67452301;
    State[1] = 0xEFCDAB89;
    State[2] = 0x98BADCFE;
    State[3] = 0x10325476;
    State[4] = 0xC3D2E1F0;
    TBlockHash::Initialize();
}

IHashPtr TSHA0::Clone() const
{
    // A copy as TSHA0 would lose a subclass's expansion: such a class
    // supplies its own Clone, or gets the error for one without.
    if (typeid(*this) != typeid(TSHA0)) return THash::Clone();
    return CloneOf(*this);
}

void TSHA0::Expand(uint32_t (&AW)[80]) const
{
#pragma GCC unroll 64
    // AW[0..15] must already hold the block's words; each later word needs only earlier ones, so
    // ascending t suffices.
    for (int t = 16; t < 80; ++t) AW[t] = AW[t - 3] ^ AW[t - 8] ^ AW[t - 14] ^ AW[t - 16];
}

void TSHA0::Finish()
{
    uint8_t length[8];
    // Length in bits, big-endian: 3 bytes hashed gives 24, stored as seven zero bytes then 0x18.
    Bits::StoreBE64(length, ProcessedBytesCount * 8);
    PadWithLength(length, 8);
}

void TSHA0::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) { CompressBlocks(AData + AIndex, 1); }

void TSHA0::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * 64;
    CompressBlocks(AData, ABlockCount);
}

void TSHA0::CompressBlocks(const uint8_t* AData, size_t ABlockCount)
{
    // A TSHA1 object matches typeid(TSHA1) and takes its selected function; an object of a class
    // derived from TSHA0 through the default constructor does not match TSHA0 and goes through
    // Expand.
    if (typeid(*this) == *CompressClass)
        Compress(State.data(), AData, ABlockCount);
    else
        CompressThroughExpand(AData, ABlockCount);
}

void TSHA0::CompressThroughExpand(const uint8_t* AData, size_t ABlockCount)
{
    // Unlike the ring in CompressPortable, all 80 schedule words are kept, since Expand fills them
    // in one pass.
    uint32_t w[80];
    for (size_t n = 0; n < ABlockCount; ++n, AData += 64) {
        for (int t = 0; t < 16; ++t) w[t] = Bits::LoadBE32(AData + 4 * t);
        Expand(w);
        uint32_t a = State[0], b = State[1], c = State[2], d = State[3], e = State[4];
        // Moves each word down one role per step and puts the new sum in a: the same step as
        // SHA_STEP, done without the renaming.
        auto step = [&](uint32_t AF, uint32_t AK, uint32_t AW) {
            const uint32_t next = Bits::RotateLeft32(a, 5) + AF + e + AK + AW;
            e = d;
            d = c;
            c = Bits::RotateLeft32(b, 30);
            b = a;
            a = next;
        };
        for (int t = 0; t < 20; ++t) step(d ^ (b & (c ^ d)), 0x5A827999u, w[t]);
        for (int t = 20; t < 40; ++t) step(b ^ c ^ d, 0x6ED9EBA1u, w[t]);
        for (int t = 40; t < 60; ++t) step((b & c) | (d & (b | c)), 0x8F1BBCDCu, w[t]);
        for (int t = 60; t < 80; ++t) step(b ^ c ^ d, 0xCA62C1D6u, w[t]);
        State[0] += a;
        State[1] += b;
        State[2] += c;
        State[3] += d;
        State[4] += e;
    }
    TArrayOps::SecureZero(w, sizeof(w));
}

void TSHA0::GetResult(uint8_t* AOutput)
{
    for (size_t i = 0; i < State.size(); ++i) Bits::StoreBE32(AOutput + 4 * i, State[i]);
}

} // namespace HashLib
