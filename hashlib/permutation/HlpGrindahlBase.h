#pragma once
// What Grindahl-256 and Grindahl-512 share: 13 columns of state, one word
// of message per AES-like round, the padding with a word counter and the
// 8 blank rounds at the end. The two differ in the column width (4 or 8
// rows), the row shifts and the lookup tables their units build.
#include "core/HlpBits.h"
#include "core/HlpHashCryptoNotBuildIn.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace HashLib {

namespace Grindahl {

/// The AES S-box, computed: the inverse in GF(2^8) (0 for 0) followed by
/// the affine map of FIPS-197.
std::array<uint8_t, 256> AesSBox();
/// The product in GF(2^8) with the AES polynomial x^8 + x^4 + x^3 + x + 1.
uint8_t Multiply(uint8_t A, uint8_t B);

/// The round tables: table_0[x] is AColumn times S(x), AColumn[0] giving
/// the most significant byte; table_k is table_0 rotated right by 8k bits.
template <typename TWord, int ARows>
void BuildTables(TWord (&ATables)[ARows][256], const uint8_t (&AColumn)[ARows])
{
    static_assert(sizeof(TWord) == ARows);
    const std::array<uint8_t, 256> s = AesSBox();
    for (int x = 0; x < 256; ++x) {
        TWord base = 0;
        for (uint8_t factor : AColumn) base = static_cast<TWord>(base << 8 | Multiply(s[static_cast<size_t>(x)], factor));
        for (int k = 0; k < ARows; ++k) ATables[k][x] = std::rotr(base, 8 * k);
    }
}

} // namespace Grindahl

/// TWord is the column type; its bytes are the rows, row 0 the most
/// significant. AShifts are the row shifts c_0 .. c_(rows-1).
template <typename TWord, int... AShifts>
class TGrindahlBase : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    static constexpr int kRows = static_cast<int>(sizeof(TWord));
    static constexpr int kColumns = 13;
    static_assert(sizeof...(AShifts) == kRows);
    /// table_r[x]: the column that S(x) in row r contributes, rotated so
    /// that the round needs no shifting.
    using TTables = TWord[kRows][256];

    void Initialize() override
    {
        State.fill(0);
        TBlockHash::Initialize();
    }

protected:
    explicit TGrindahlBase(const TTables& ATables) : TBlockHash(8 * kRows, kRows), Tables(&ATables) {}

    void TransformBlock(const uint8_t* AData, int32_t, int32_t AIndex) override { Absorb(AData + AIndex, 1); }

    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override
    {
        ProcessedBytesCount += static_cast<uint64_t>(ABlockCount) * kRows;
        Absorb(AData, ABlockCount);
    }

    void Finish() override
    {
        const uint64_t count = ProcessedBytesCount;
        const int padLength = kRows + 8 - static_cast<int>(count % kRows);
        // 0x80, zeros, and the number of words including the one that holds
        // the 0x80 as the last 8 bytes.
        uint8_t pad[16] = {};
        pad[0] = 0x80;
        Bits::StoreBE64(pad + padLength - 8, count / kRows + 1);
        // Every word but the last goes the ordinary way; the last is
        // injected into a full round, followed by 8 blank rounds.
        TransformPtr(pad, static_cast<size_t>(padLength - kRows));
        TWord s[kColumns];
        std::memcpy(s, State.data(), sizeof(s));
        s[0] = Load(pad + padLength - kRows);
        for (int i = 0; i < 9; ++i) Round<true>(s);
        std::memcpy(State.data(), s, sizeof(s));
    }

    void GetResult(uint8_t* AOutput) override
    {
        for (int i = 0; i < 8; ++i) Store(AOutput + kRows * i, State[5 + i]);
    }

    std::array<TWord, kColumns> State{}; // column 0 first

private:
    static constexpr int kShift[kRows] = {AShifts...};

    static TWord Load(const uint8_t* AData)
    {
        if constexpr (kRows == 4)
            return Bits::LoadBE32(AData);
        else
            return Bits::LoadBE64(AData);
    }
    static void Store(uint8_t* AOutput, TWord AValue)
    {
        if constexpr (kRows == 4)
            Bits::StoreBE32(AOutput, AValue);
        else
            Bits::StoreBE64(AOutput, AValue);
    }

    /// One round on the columns in AS. Without AFull, column 0 is left as it
    /// was: the next word replaces it before anything reads it.
    template <bool AFull>
    inline __attribute__((always_inline)) void Round(TWord (&AS)[kColumns]) const
    {
        const TTables& table = *Tables;
        AS[kColumns - 1] ^= 1;
        TWord t[kColumns];
#pragma GCC unroll 13
        for (int i = AFull ? 0 : 1; i < kColumns; ++i) {
            TWord x = 0;
#pragma GCC unroll 8
            for (int r = 0; r < kRows; ++r) {
                const TWord column = AS[(i - kShift[r] + kColumns) % kColumns];
                x ^= table[r][static_cast<uint8_t>(column >> (8 * (kRows - 1 - r)))];
            }
            t[i] = x;
        }
#pragma GCC unroll 13
        for (int i = AFull ? 0 : 1; i < kColumns; ++i) AS[i] = t[i];
    }

    void Absorb(const uint8_t* AData, size_t AWordCount)
    {
        TWord s[kColumns];
        std::memcpy(s, State.data(), sizeof(s));
        for (size_t n = 0; n < AWordCount; ++n, AData += kRows) {
            s[0] = Load(AData);
            Round<false>(s);
        }
        std::memcpy(State.data(), s, sizeof(s));
    }

    const TTables* Tables; // the unit's tables, shared by all objects
};

} // namespace HashLib
