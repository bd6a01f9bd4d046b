/*
 * Snefru with a chosen security level and a 16- or 32-byte digest. The constructor validates the
 * digest size and runs library startup, which fills the global S-box table through the step
 * registered below. Initialize and Absorb check the level before any state is used. Each block
 * fills a 16-word buffer after the chaining words, and Compress runs one pass per level and folds
 * the buffer's last words back into the state. Finish pads with zeros and a big-endian bit count
 * that always ends a block, and GetResult writes the state big-endian.
 */
#include "permutation/HlpSnefru.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpHashLibException.h"
#include "core/HlpHashLibStartup.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace HashLib {

namespace {

// The standard S-boxes published with Merkle's reference implementation of
// Snefru, in their published order. Each byte position of a box is a
// permutation of 0..255.
//
// Only box 0 is here so far. The boxes are published only as the data of
// program sources, and ours may not be taken from another implementation;
// they wait for a transcription of the reference publication. Until all
// sixteen are in, no level can hash (MaxSecurityLevel 0) and the factory does
// not list the two Snefru entries.
constexpr uint32_t kStandardSBoxes[][256] = {
    {
     0x64F9001B, 0xFEDDCDF6, 0x7C8FF1E2, 0x11D71514, 0x8B8C18D3, 0xDDDF881E, 0x6EAB5056, 0x88CED8E1,
     0x49148959, 0x69C56FD5, 0xB7994F03, 0x0FBCEE3E, 0x3C264940, 0x21557E58, 0xE14B3FC2, 0x2E5CF591,
     0xDCEFF8CE, 0x092A1648, 0xBE812936, 0xFF7B0C6A, 0xD5251037, 0xAFA448F1, 0x7DAFC95A, 0x1EA69C3F,
     0xA417ABE7, 0x5890E423, 0xB0CB70C0, 0xC85025F7, 0x244D97E3, 0x1FF3595F, 0xC4EC6396, 0x59181E17,
     0xE635B477, 0x354E7DBF, 0x796F7753, 0x66EB52CC, 0x77C3F995, 0x32E3A927, 0x80CCAED6, 0x4E2BE89D,
     0x375BBD28, 0xAD1A3D05, 0x2B1B42B3, 0x16C44C71, 0x4D54BFA8, 0xE57DDC7A, 0xEC6D8144, 0x5A71046B,
     0xD8229650, 0x87FC8F24, 0xCBC60E09, 0xB6390366, 0xD9F76092, 0xD393A70B, 0x1D31A08A, 0x9CD971C9,
     0x5C1EF445, 0x86FAB694, 0xFDB44165, 0x8EAAFCBE, 0x4BCAC6EB, 0xFB7A94E5, 0x5789D04E, 0xFA13CF35,
     0x236B8DA9, 0x4133F000, 0x6224261C, 0xF412F23B, 0xE75E56A4, 0x30022116, 0xBAF17F1F, 0xD09872F9,
     0xC1A3699C, 0xF1E802AA, 0x0DD145DC, 0x4FDCE093, 0x8D8412F0, 0x6CD0F376, 0x3DE6B73D, 0x84BA737F,
     0xB43A30F2, 0x44569F69, 0x00E4EACA, 0xB58DE3B0, 0x959113C8, 0xD62EFEE9, 0x90861F83, 0xCED69874,
     0x2F793CEE, 0xE8571C30, 0x483665D1, 0xAB07B031, 0x914C844F, 0x15BF3BE8, 0x2C3F2A9A, 0x9EB95FD4,
     0x92E7472D, 0x2297CC5B, 0xEE5F2782, 0x5377B562, 0xDB8EBBCF, 0xF961DEDD, 0xC59B5C60, 0x1BD3910D,
     0x26D206AD, 0xB28514D8, 0x5ECF6B52, 0x7FEA78BB, 0x504879AC, 0xED34A884, 0x36E51D3C, 0x1753741D,
     0x8C47CAED, 0x9D0A40EF, 0x3145E221, 0xDA27EB70, 0xDF730BA3, 0x183C8789, 0x739AC0A6, 0x9A58DFC6,
     0x54B134C1, 0xAC3E242E, 0xCC493902, 0x7B2DDA99, 0x8F15BC01, 0x29FD38C7, 0x27D5318F, 0x604AAFF5,
     0xF29C6818, 0xC38AA2EC, 0x1019D4C3, 0xA8FB936E, 0x20ED7B39, 0x0B686119, 0x89A0906F, 0x1CC7829E,
     0x9952EF4B, 0x850E9E8C, 0xCD063A90, 0x67002F8E, 0xCFAC8CB7, 0xEAA24B11, 0x988B4E6C, 0x46F066DF,
     0xCA7EEC08, 0xC7BBA664, 0x831D17BD, 0x63F575E6, 0x9764350E, 0x47870D42, 0x026CA4A2, 0x8167D587,
     0x61B6ADAB, 0xAA6564D2, 0x70DA237B, 0x25E1C74A, 0xA1C901A0, 0x0EB0A5DA, 0x7670F741, 0x51C05AEA,
     0x933DFA32, 0x0759FF1A, 0x56010AB8, 0x5FDECB78, 0x3F32EDF8, 0xAEBEDBB9, 0x39F8326D, 0xD20858C5,
     0x9B638BE4, 0xA572C80A, 0x28E0A19F, 0x432099FC, 0x3A37C3CD, 0xBF95C585, 0xB392C12A, 0x6AA707D7,
     0x52F66A61, 0x12D483B1, 0x96435B5E, 0x3E75802B, 0x3BA52B33, 0xA99F51A5, 0xBDA1E157, 0x78C2E70C,
     0xFCAE7CE0, 0xD1602267, 0x2AFFAC4D, 0x4A510947, 0x0AB2B83A, 0x7A04E579, 0x340DFD80, 0xB916E922,
     0xE29D5E9B, 0xF5624AF4, 0x4CA9D9AF, 0x6BBD2CFE, 0xE3B7F620, 0xC2746E07, 0x5B42B9B6, 0xA06919BC,
     0xF0F2C40F, 0x72217AB5, 0x14C19DF3, 0xF3802DAE, 0xE094BEB4, 0xA2101AFF, 0x0529575D, 0x55CDB27C,
     0xA33BDDB2, 0x6528B37D, 0x740C05DB, 0xE96A62C4, 0x40782846, 0x6D30D706, 0xBBF48E2C, 0xBCE2D3DE,
     0x049E37FA, 0x01B5E634, 0x2D886D8D, 0x7E5A2E7E, 0xD7412013, 0x06E90F97, 0xE45D3EBA, 0xB8AD3386,
     0x13051B25, 0x0C035354, 0x71C89B75, 0xC638FBD0, 0x197F11A1, 0xEF0F08FB, 0xF8448651, 0x38409563,
     0x452F4443, 0x5D464D55, 0x03D8764C, 0xB1B8D638, 0xA70BBA2F, 0x94B3D210, 0xEB6692A7, 0xD409C2D9,
     0x68838526, 0xA6DB8A15, 0x751F6C98, 0xDE769A88, 0xC9EE4668, 0x1A82A373, 0x0896AA49, 0x42233681,
     0xF62C55CB, 0x9F1C5404, 0xF74FB15C, 0xC06E4312, 0x6FFE5D72, 0x8AA8678B, 0x337CD129, 0x8211CEFD,
    },
};

constexpr int kBoxCount = static_cast<int>(std::size(kStandardSBoxes));
// Pass p of Compress reads boxes 2p and 2p + 1, so level L needs 2L boxes; integer division rounds
// down, so 3 boxes would give level 1.
constexpr int kMaxLevel = kBoxCount / 2;

// Sixteen slots, enough for eight passes; slots from kBoxCount on are never written by
// BuildSBoxes, and SBox returns null for them.
alignas(64) uint32_t GSBoxes[16][256];

// Copies each given box into its slot of GSBoxes; it is handed to startup as the Snefru table
// step.
void BuildSBoxes()
{
    for (int b = 0; b < kBoxCount; ++b) std::copy(std::begin(kStandardSBoxes[b]), std::end(kStandardSBoxes[b]), GSBoxes[b]);
}

// Registration happens when this unit's statics are initialised; the constructor names the flag
// and then calls THashLibStartup::Initialize.
const bool registered = THashLibStartup::RegisterTables(THashLibStartup::TTableStep::Snefru, &BuildSBoxes, nullptr);

// One step of a round: the low byte of word k picks the S-box entry that
// changes both neighbours. Steps 0, 1, 4, 5, ... use the pass's first box.
#define SNEFRU_STEP(k)                                                                                  \
    {                                                                                                   \
        const uint32_t e = ((k) & 2 ? b1 : b0)[w[k] & 0xFF];                                            \
        w[((k) + 1) & 15] ^= e;                                                                         \
        w[((k) + 15) & 15] ^= e;                                                                        \
    }

// The 16 steps run in order, so each lookup sees words that the earlier steps changed; the shifts
// 16, 8, 16 and 24 of one pass add up to 64, two whole turns of a 32-bit word.
#define SNEFRU_ROUND(shift)                                                                             \
    SNEFRU_STEP(0) SNEFRU_STEP(1) SNEFRU_STEP(2) SNEFRU_STEP(3) SNEFRU_STEP(4) SNEFRU_STEP(5)          \
    SNEFRU_STEP(6) SNEFRU_STEP(7) SNEFRU_STEP(8) SNEFRU_STEP(9) SNEFRU_STEP(10) SNEFRU_STEP(11)        \
    SNEFRU_STEP(12) SNEFRU_STEP(13) SNEFRU_STEP(14) SNEFRU_STEP(15)                                     \
    for (int i = 0; i < 16; ++i) w[i] = Bits::RotateRight32(w[i], shift);

// The Snefru function over the chaining value (AWords words) and each block.
template <int AWords>
void Compress(uint32_t* AState, const uint8_t* AData, size_t ABlockCount, int32_t ALevel)
{
    // The block is what the chaining words leave of 64 bytes: 4 words give 48 bytes and 8 words
    // give 32, the same as the constructor's 64 - AHashSize.
    constexpr int blockSize = 64 - 4 * AWords;
    uint32_t w[16];
    // With ABlockCount 0 no block is run and AState is left as it was.
    for (; ABlockCount != 0; --ABlockCount, AData += blockSize) {
        for (int i = 0; i < AWords; ++i) w[i] = AState[i];
        for (int i = AWords; i < 16; ++i) w[i] = Bits::LoadBE32(AData + 4 * (i - AWords));
        // Callers run CheckLevel first, so ALevel is between 1 and kMaxLevel here.
        for (int pass = 0; pass < ALevel; ++pass) {
            // Level 2 uses boxes 0 and 1 in pass 0, then boxes 2 and 3 in pass 1.
            const uint32_t* b0 = GSBoxes[2 * pass];
            const uint32_t* b1 = GSBoxes[2 * pass + 1];
            SNEFRU_ROUND(16)
            SNEFRU_ROUND(8)
            SNEFRU_ROUND(16)
            SNEFRU_ROUND(24)
        }
        // Chaining word i takes the buffer's words from the end: with 4 words, State[0] ^= w[15]
        // and State[3] ^= w[12], added to the old chaining value.
        for (int i = 0; i < AWords; ++i) AState[i] ^= w[15 - i];
    }
    // Clears the working words after the last block so that no message words remain in them.
    TArrayOps::SecureZero(w, sizeof(w));
}

#undef SNEFRU_ROUND
#undef SNEFRU_STEP

} // namespace

namespace {

// Runs inside the constructor's initialiser list, so a size other than 16 or 32 throws before
// TBlockHash is built with 64 - AHashSize.
uint8_t CheckedHashSize(uint8_t AHashSize)
{
    if (AHashSize != 16 && AHashSize != 32) throw EArgumentHashLibException(TSnefru::SInvalidSnefruHashSize);
    return AHashSize;
}

} // namespace

// The state holds AHashSize / 4 words (4 or 8), starting at zero; the level is not checked here,
// so an out-of-range level constructs and then throws at Initialize or on the first block.
TSnefru::TSnefru(int32_t ASecurityLevel, uint8_t AHashSize)
    : TBlockHash(CheckedHashSize(AHashSize), 64 - AHashSize, -1), State(AHashSize / 4, 0),
      SecurityLevel(ASecurityLevel)
{
    (void)registered;
    THashLibStartup::Initialize();
}

// Level 4 with a 32-byte digest gives "TSnefru_4_256".
std::string TSnefru::GetName() const
{
    return "TSnefru_" + std::to_string(SecurityLevel) + "_" + std::to_string(HashSize * 8);
}

// The level check comes first, so a bad level throws before the state is cleared.
void TSnefru::Initialize()
{
    CheckLevel();
    std::fill(State.begin(), State.end(), 0);
    TBlockHash::Initialize();
}

// Throws rather than copying an object whose HashSize is not one of the two sizes the transforms
// handle.
IHashPtr TSnefru::Clone() const
{
    if (HashSize != 16 && HashSize != 32)
        throw EArgumentInvalidHashLibException(FormatMessageText(SInvalidHashSize, {std::to_string(HashSize)}));
    return CloneOf(*this);
}

int32_t TSnefru::MaxSecurityLevel() { return kMaxLevel; }

// Returns the slot for AIndex below kBoxCount and null otherwise.
const uint32_t* TSnefru::SBox(int AIndex) { return AIndex < kBoxCount ? GSBoxes[AIndex] : nullptr; }

// Accepts levels 1 to kMaxLevel; a level above the maximum is reported together with that maximum.
void TSnefru::CheckLevel() const
{
    if (SecurityLevel < 1) throw EArgumentHashLibException(SInvalidSnefruLevel);
    if (SecurityLevel > kMaxLevel)
        throw EArgumentHashLibException(
            FormatMessageText(SLevelBeyondSBoxes, {std::to_string(SecurityLevel), std::to_string(kMaxLevel)}));
}

// With a 32-byte block and Buffer.Pos 5, padLength is 59: 27 zeros complete the buffered block,
// and a second block holds 24 zeros and the bit count; with Pos 0, a single zero block ends in the
// count.
void TSnefru::Finish()
{
    // Read before the padding is transformed, so the padding bytes are not part of the count.
    const uint64_t bits = ProcessedBytesCount * 8;
    const int32_t blockSize = Buffer.Length();
    // The tail is completed with zeros; the length always ends a block of
    // its own.
    const int32_t padLength = Buffer.Pos > 0 ? 2 * blockSize - Buffer.Pos : blockSize;
    // 96 bytes cover the longest padding: a 48-byte block with Pos 1 needs 95.
    uint8_t pad[2 * 48] = {};
    Bits::StoreBE64(pad + padLength - 8, bits);
    TransformPtr(pad, static_cast<size_t>(padLength));
}

// Absorbs one block at AData + AIndex; the length argument is not used, since the block size is
// fixed.
void TSnefru::TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) { Absorb(AData + AIndex, 1); }

void TSnefru::TransformBlocks(const uint8_t* AData, size_t ABlockCount)
{
    // Buffer.Length() is the block size, 48 or 32, so the bytes of the whole run are counted
    // before it is absorbed.
    ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * static_cast<uint64_t>(Buffer.Length());
    Absorb(AData, ABlockCount);
}

void TSnefru::Absorb(const uint8_t* AData, size_t ABlockCount)
{
    // Also here: a caller may transform without Initialize.
    CheckLevel();
    // The digest size picks the chaining width at compile time: 16 gives 4 words, and 32 gives 8.
    if (HashSize == 16)
        Compress<4>(State.data(), AData, ABlockCount, SecurityLevel);
    else
        Compress<8>(State.data(), AData, ABlockCount, SecurityLevel);
}

void TSnefru::GetResult(uint8_t* AOutput)
{
    // Each chaining word is written big-endian, so 4 or 8 words give the 16 or 32 digest bytes.
    for (size_t i = 0; i < State.size(); ++i) Bits::StoreBE32(AOutput + 4 * i, State[i]);
}

} // namespace HashLib
