// Grindahl-256 and Grindahl-512: the worked digests of the empty message,
// the round tables checked as AES tables against OpenSSL's AES, and a
// plain byte-matrix model of the hash (SubBytes, ShiftRows, MixColumns
// computed directly, no tables) on the lengths around the word boundary
// and on random lengths and splits.
#include "factory/HlpHashFactory.h"
#include "permutation/HlpGrindahl256.h"
#include "permutation/HlpGrindahl512.h"
#include "BlockHashChecks.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <random>
#include <stdexcept>

using namespace HashLib;
using namespace testutil;

namespace {

// Multiplies in GF(2^8) by shift and add: for each set bit of B, from the lowest up, the current A
// is XORed into r, and A is then doubled. For example GfMul(0x57, 0x02) skips bit 0, XORs in 0xAE
// at bit 1 and returns 0xAE.
uint8_t GfMul(uint8_t A, uint8_t B)
{
    uint8_t r = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((B >> bit) & 1) r ^= A;
        // Doubling modulo the AES polynomial: when bit 7 of A is set, A >> 7 is 1, so 0x1B folds
        // the lost x^8 back in. For example 0x80 becomes 0x00 ^ 0x1B = 0x1B.
        A = static_cast<uint8_t>((A << 1) ^ (A >> 7) * 0x1B);
    }
    return r;
}

// The hash on a 13-column byte matrix, row 0 the most significant byte of
// a column. AColumn is the first column of the circulant MixColumns matrix.
template <int ARows>
std::string Model(const TBytes& AMessage, const std::array<int, ARows>& AShifts,
                  const std::array<uint8_t, ARows>& AColumn)
{
    static const std::array<uint8_t, 256> sbox = Grindahl::AesSBox();
    // The state is indexed [column][row]; every column starts as zeros.
    uint8_t st[13][ARows] = {};
    auto round = [&](bool AFull) {
        // Each round first XORs 1 into the last byte of column 12, before any substitution.
        st[12][ARows - 1] ^= 1;
        uint8_t next[13][ARows];
        // next starts as a copy of st, so a round with AFull false leaves column 0 as it is: that
        // column still holds the message word just written into it.
        std::memcpy(next, st, sizeof(st));
        for (int i = AFull ? 0 : 1; i < 13; ++i)
            for (int k = 0; k < ARows; ++k) {
                uint8_t v = 0;
                // Row r of column i is read from column i - shift[r], taken mod 13. The
                // coefficient for input row r and output row k is AColumn[(k - r) mod ARows]. For
                // Grindahl-256, output row 0 takes 2, 3, 1, 1 for rows 0 to 3. With shift 10, row
                // 3 of column 2 is read from column (2 - 10 + 13) % 13 = 5.
                for (int r = 0; r < ARows; ++r)
                    v ^= GfMul(AColumn[static_cast<size_t>((k - r + ARows) % ARows)],
                               sbox[st[(i - AShifts[static_cast<size_t>(r)] + 13) % 13][r]]);
                next[i][k] = v;
            }
        std::memcpy(st, next, sizeof(st));
    };
    // 0x80, zeros, the word count (with the 0x80's word) as 8 bytes.
    TBytes m = AMessage;
    // Counts the whole words plus the word that holds 0x80. With 4-byte words, 3 bytes give 1
    // word, and 4 or 5 bytes give 2 words.
    const uint64_t words = AMessage.size() / ARows + 1;
    m.push_back(0x80);
    while ((m.size() + 8) % ARows != 0) m.push_back(0);
    for (int i = 7; i >= 0; --i) m.push_back(static_cast<uint8_t>(words >> (8 * i)));
    // Each word replaces column 0 and is then followed by one round that skips that column. Only
    // the final word, which ends the counter, gets 9 full rounds.
    for (size_t at = 0; at < m.size(); at += ARows) {
        std::memcpy(st[0], m.data() + at, ARows);
        const bool last = at + ARows == m.size();
        for (int n = 0; n < (last ? 9 : 1); ++n) round(last);
    }
    TBytes out;
    // Columns 5 to 12 form the digest: 8 x 4 = 32 bytes for Grindahl-256 and 8 x 8 = 64 bytes for
    // Grindahl-512.
    for (int i = 5; i < 13; ++i) out.insert(out.end(), st[i], st[i] + ARows);
    return Hex(out);
}

std::string Model256(const TBytes& AMessage) { return Model<4>(AMessage, {1, 2, 4, 10}, {2, 1, 1, 3}); }
std::string Model512(const TBytes& AMessage)
{
    return Model<8>(AMessage, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 1, 4, 1, 8, 6, 12});
}

// Word is the number of bytes injected per step. It equals the model's ARows and the block size
// that NamesSizesAndKinds expects.
struct TVariant {
    IHashPtr (*Create)();
    std::string (*Model)(const TBytes&);
    int32_t Word;
};

const TVariant kVariants[] = {
    {&THashFactory::CreateGrindahl256, &Model256, 4},
    {&THashFactory::CreateGrindahl512, &Model512, 8},
};

// AES-128 on the Grindahl-256 tables, which must be Te0..Te3.
TBytes AesEncrypt(const uint8_t* AKey, const uint8_t* ABlock)
{
    const TGrindahl256::TTables& te = Grindahl256Tables::Get();
    static const std::array<uint8_t, 256> s = Grindahl::AesSBox();
    auto word = [](const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
    auto sub = [&](uint32_t w) {
        return uint32_t(s[w >> 24]) << 24 | uint32_t(s[(w >> 16) & 255]) << 16 | uint32_t(s[(w >> 8) & 255]) << 8 |
               s[w & 255];
    };
    // AES-128 key expansion: the 4 key words, then 40 more, 4 for each of the 10 rounds.
    uint32_t rk[44];
    for (int i = 0; i < 4; ++i) rk[i] = word(AKey + 4 * i);
    uint8_t rcon = 1;
    for (int i = 4; i < 44; ++i) {
        uint32_t t = rk[i - 1];
        if (i % 4 == 0) {
            // Every fourth word is rotated by a byte, substituted, and given the round constant in
            // its top byte. The constant is doubled in the field each time: 01, 02, ... 80, 1B,
            // 36.
            t = sub((t << 8) | (t >> 24)) ^ (uint32_t(rcon) << 24);
            rcon = GfMul(rcon, 2);
        }
        rk[i] = rk[i - 4] ^ t;
    }
    uint32_t st[4];
    // Initial AddRoundKey with rk[0..3].
    for (int c = 0; c < 4; ++c) st[c] = word(ABlock + 4 * c) ^ rk[c];
    for (int r = 1; r < 10; ++r) {
        uint32_t t[4];
        // Rounds 1 to 9 use the tables. Output column c takes row 0 from column c, row 1 from c+1,
        // row 2 from c+2 and row 3 from c+3, which is ShiftRows, so te[n] must carry SubBytes and
        // MixColumns for row n.
        for (int c = 0; c < 4; ++c)
            t[c] = te[0][st[c] >> 24] ^ te[1][(st[(c + 1) % 4] >> 16) & 255] ^ te[2][(st[(c + 2) % 4] >> 8) & 255] ^
                   te[3][st[(c + 3) % 4] & 255] ^ rk[4 * r + c];
        std::memcpy(st, t, sizeof(t));
    }
    TBytes out(16);
    // The last round has no MixColumns: bare S-box bytes, shifted the same way, XORed with
    // rk[40..43].
    for (int c = 0; c < 4; ++c) {
        const uint32_t w = (uint32_t(s[st[c] >> 24]) << 24 | uint32_t(s[(st[(c + 1) % 4] >> 16) & 255]) << 16 |
                            uint32_t(s[(st[(c + 2) % 4] >> 8) & 255]) << 8 | s[st[(c + 3) % 4] & 255]) ^
                           rk[40 + c];
        for (int k = 0; k < 4; ++k) out[static_cast<size_t>(4 * c + k)] = static_cast<uint8_t>(w >> (24 - 8 * k));
    }
    return out;
}

TBytes OpenSslAes(const uint8_t* AKey, const uint8_t* ABlock)
{
    // The buffer is given a block of room beyond the input; it is cut to the 16 bytes written.
    TBytes out(32);
    int length = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Each step runs only if the ones before it succeeded. The cipher is ECB with padding off and
    // no IV, so exactly one block is encrypted.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, AKey, nullptr) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_EncryptUpdate(ctx, out.data(), &length, ABlock, 16) == 1;
    // The context is freed before the check, on the failing path as well.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok || length != 16) throw std::runtime_error("OpenSSL AES failed");
    out.resize(16);
    return out;
}

} // namespace

TEST(Grindahl, EmptyMessage)
{
    // ToString gives upper-case hexadecimal, so these expected values are upper case.
    EXPECT_EQ(THashFactory::CreateGrindahl256()->ComputeBytes({})->ToString(),
              "45A7600159AF54AE110FCB6EA0F38AD57875EAC814F74D2CBC247D28C89923E6");
    EXPECT_EQ(THashFactory::CreateGrindahl512()->ComputeBytes({})->ToString(),
              "EE0BA85F90B6D232430BA43DD0EDD008462591816962A355602ED214FAAE54A9"
              "A4607D6F577CE950421FF58AEA53F51A7A9F5CCA894C3776104D43568FEA1207");
    // The model agrees on the worked values, so it can vouch for the rest.
    EXPECT_EQ(Model256({}), Lower("45A7600159AF54AE110FCB6EA0F38AD57875EAC814F74D2CBC247D28C89923E6"));
    // Hex gives lower case, so the model's results are compared with Lower of the same constants.
    EXPECT_EQ(Model512({}), Lower("EE0BA85F90B6D232430BA43DD0EDD008462591816962A355602ED214FAAE54A9"
                                  "A4607D6F577CE950421FF58AEA53F51A7A9F5CCA894C3776104D43568FEA1207"));
}

TEST(Grindahl, Grindahl256TablesAreTheAesTables)
{
    const std::array<uint8_t, 256> s = Grindahl::AesSBox();
    // FIPS-197 figure 7.
    EXPECT_EQ(s[0x00], 0x63);
    EXPECT_EQ(s[0x01], 0x7C);
    EXPECT_EQ(s[0x53], 0xED);
    EXPECT_EQ(s[0xFF], 0x16);
    // FIPS-197 appendix C.1.
    const TBytes key = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const TBytes plain = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                          0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    // The appendix ciphertext checks the key schedule and all four tables on one fixed input.
    EXPECT_EQ(Hex(AesEncrypt(key.data(), plain.data())), "69c4e0d86a7b0430d8cdb78070b4c55a");
    // Every table entry is reached many times over.
    std::mt19937 rng(197);
    // 2000 encryptions x 9 rounds x 16 lookups make 288000 table lookups over 1024 entries, about
    // 281 per entry on average.
    for (int round = 0; round < 2000; ++round) {
        uint8_t k[16], p[16];
        for (uint8_t& b : k) b = static_cast<uint8_t>(rng());
        for (uint8_t& b : p) b = static_cast<uint8_t>(rng());
        ASSERT_EQ(Hex(AesEncrypt(k, p)), Hex(OpenSslAes(k, p))) << "round " << round;
    }
}

TEST(Grindahl, LengthsAroundTheWordMatchTheModel)
{
    // A whole number of words pads a word and the 8-byte counter; one byte
    // short of it pads 9 bytes, 0x80 right before the counter; 5 bytes of
    // Grindahl-256 and 9 of Grindahl-512 count 2 words.
    const TBytes data = RandomBytes(80, 41);
    for (const TVariant& v : kVariants) {
        auto h = v.Create();
        // Lengths 0 to 21 for Grindahl-256 and 0 to 33 for Grindahl-512, which cross several word
        // boundaries.
        for (size_t length = 0; length <= 3 * static_cast<size_t>(v.Word) + 9; ++length) {
            const TBytes msg(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_EQ(Lower(h->ComputeBytes(msg)->ToString()), v.Model(msg)) << h->GetName() << " length " << length;
        }
    }
}

TEST(Grindahl, RandomLengthsAndSplitsMatchTheModel)
{
    std::mt19937 rng(2007);
    const TBytes data = RandomBytes(700, 43);
    for (const TVariant& v : kVariants) {
        auto h = v.Create();
        for (int round = 0; round < 1500; ++round) {
            // Lengths 0 to 599 at offsets 0 to 63 stay inside the 700 bytes of data.
            const size_t length = rng() % 600;
            const size_t offset = rng() % 64;
            const TBytes msg(data.begin() + static_cast<std::ptrdiff_t>(offset),
                             data.begin() + static_cast<std::ptrdiff_t>(offset + length));
            // The same slice, data[offset, offset + length), goes both to the split digest and to
            // the model.
            ASSERT_EQ(DigestInRandomPieces(*h, data, offset, length, rng), v.Model(msg))
                << h->GetName() << " length " << length << " offset " << offset << " round " << round;
        }
    }
}

TEST(Grindahl, NamesSizesAndKinds)
{
    // The digest is 32 bytes with a block of 4, then 64 bytes with a block of 8, the same word
    // sizes as in kVariants.
    ExpectCryptoBlockHash(THashFactory::CreateGrindahl256(), "TGrindahl256", 32, 4);
    ExpectCryptoBlockHash(THashFactory::CreateGrindahl512(), "TGrindahl512", 64, 8);
}
