// HAVAL: the five-pass values of the authors' reference distribution, and a
// textbook HAVAL written from the 1992 paper (loops over the published
// tables, the Boolean functions in their algebraic normal form, the
// constants computed here from pi). mhash, which offers HAVAL with three
// passes only, checks the textbook form at three passes; the textbook form
// then checks the library's five passes at every length and split.
#include "core/HlpBits.h"
#include "md/HlpHaval.h"
#include "DigestChecks.h"

#include <mhash.h>

#include <array>

using namespace HashLib;
using namespace digestchecks;

namespace {

/// The first ACount 32-bit words of the fraction of pi, from Machin's
/// formula pi = 16 atan(1/5) - 4 atan(1/239) in fixed point.
std::vector<uint32_t> PiFractionWords(size_t ACount)
{
    const size_t limbs = ACount + 4; // guard words against rounding
    using TNumber = std::vector<uint32_t>; // most significant limb first; limb 0 is the integer part
    auto divide = [](TNumber& x, uint32_t d) {
        uint64_t rest = 0;
        for (uint32_t& limb : x) {
            const uint64_t cur = (rest << 32) | limb;
            limb = static_cast<uint32_t>(cur / d);
            rest = cur % d;
        }
    };
    auto addScaled = [](TNumber& acc, const TNumber& x, bool subtract) {
        uint64_t carry = 0;
        for (size_t i = x.size(); i-- > 0;) {
            if (!subtract) {
                const uint64_t sum = static_cast<uint64_t>(acc[i]) + x[i] + carry;
                acc[i] = static_cast<uint32_t>(sum);
                carry = sum >> 32;
            } else {
                const uint64_t sub = static_cast<uint64_t>(x[i]) + carry;
                carry = acc[i] < sub ? 1 : 0;
                acc[i] = static_cast<uint32_t>(static_cast<uint64_t>(acc[i]) - sub);
            }
        }
    };
    auto isZero = [](const TNumber& x) {
        for (uint32_t limb : x)
            if (limb != 0) return false;
        return true;
    };
    // acc += AFactor * atan(1 / AX)
    auto atanInverse = [&](TNumber& acc, uint32_t AFactor, uint32_t AX, bool ASubtract) {
        TNumber power(limbs + 1, 0);
        power[0] = AFactor;
        divide(power, AX);
        for (uint32_t k = 1; !isZero(power); k += 2) {
            TNumber term = power;
            divide(term, k);
            addScaled(acc, term, ASubtract != (k % 4 == 3));
            divide(power, AX);
            divide(power, AX);
        }
    };
    TNumber pi(limbs + 1, 0);
    atanInverse(pi, 16, 5, false);
    atanInverse(pi, 4, 239, true);
    return std::vector<uint32_t>(pi.begin() + 1, pi.begin() + 1 + static_cast<std::ptrdiff_t>(ACount));
}

// The paper's Boolean functions of x6..x0, as sums of products.
uint32_t F(int AFunction, const std::array<uint32_t, 7>& x) // x[k] is x_k
{
    const uint32_t x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4], x5 = x[5], x6 = x[6];
    switch (AFunction) {
    case 1: return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1) ^ x0;
    case 2:
        return (x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x1 & x2) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x5) ^ (x4 & x5) ^
               (x0 & x2) ^ x0;
    case 3: return (x1 & x2 & x3) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x3) ^ x0;
    case 4:
        return (x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x3 & x4 & x6) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x4) ^ (x3 & x5) ^
               (x3 & x6) ^ (x4 & x5) ^ (x4 & x6) ^ (x0 & x4) ^ x0;
    default: return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1 & x2 & x3) ^ (x0 & x5) ^ x0;
    }
}

// phi(n, i): the registers x6..x0 handed to the function, written as the
// paper's tables, first argument first.
constexpr int kPhi3[3][7] = {{1, 0, 3, 5, 6, 2, 4}, {4, 2, 1, 0, 5, 3, 6}, {6, 1, 2, 3, 4, 5, 0}};
constexpr int kPhi5[5][7] = {
    {3, 4, 1, 0, 5, 2, 6}, {6, 2, 1, 0, 3, 4, 5}, {2, 6, 0, 4, 3, 1, 5}, {1, 5, 3, 2, 0, 4, 6}, {2, 5, 0, 6, 4, 3, 1}};

constexpr int kOrder[5][32] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8, 30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26, 31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2},
    {24, 4, 0, 14, 2, 7, 28, 23, 26, 6, 30, 20, 18, 25, 19, 3, 22, 11, 31, 21, 8, 27, 12, 9, 1, 29, 5, 15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0, 12, 7, 13, 8, 31, 10, 5, 9, 14, 30, 18, 6, 28, 24, 2, 23, 16, 22, 4, 1, 25, 15},
};

uint32_t Ror(uint32_t x, int n) { return n == 0 ? x : (x >> n) | (x << (32 - n)); }

/// HAVAL with 3 or 5 passes and a digest of AHashSize bytes.
TBytes TextbookHaval(int APasses, int AHashSize, const uint8_t* AData, size_t ALength)
{
    static const std::vector<uint32_t> pi = PiFractionWords(8 + 4 * 32);
    TBytes m(AData, AData + ALength);
    m.push_back(0x01);
    while (m.size() % 128 != 118) m.push_back(0);
    // VERSION (3 bits), PASS (3 bits) and FPTLEN (10 bits), least significant first.
    const uint32_t field = static_cast<uint32_t>((AHashSize * 8) << 6 | APasses << 3 | 1);
    m.push_back(static_cast<uint8_t>(field));
    m.push_back(static_cast<uint8_t>(field >> 8));
    const uint64_t bits = static_cast<uint64_t>(ALength) * 8;
    for (int i = 0; i < 8; ++i) m.push_back(static_cast<uint8_t>(bits >> (8 * i)));

    std::array<uint32_t, 8> d;
    for (int i = 0; i < 8; ++i) d[i] = pi[static_cast<size_t>(i)];
    for (size_t at = 0; at < m.size(); at += 128) {
        uint32_t w[32];
        for (int i = 0; i < 32; ++i) w[i] = Bits::LoadLE32(m.data() + at + 4 * i);
        std::array<uint32_t, 8> e = d; // e[k] is x_k of the current step
        for (int pass = 0; pass < APasses; ++pass) {
            const int* phi = APasses == 3 ? kPhi3[pass] : kPhi5[pass];
            for (int j = 0; j < 32; ++j) {
                std::array<uint32_t, 7> args; // args[6 - i] is the i-th argument
                for (int i = 0; i < 7; ++i) args[static_cast<size_t>(6 - i)] = e[static_cast<size_t>(phi[i])];
                const uint32_t k = pass == 0 ? 0 : pi[static_cast<size_t>(8 + 32 * (pass - 1) + j)];
                const uint32_t r = Ror(F(pass + 1, args), 7) + Ror(e[7], 11) + w[kOrder[pass][j]] + k;
                for (int i = 7; i > 0; --i) e[static_cast<size_t>(i)] = e[static_cast<size_t>(i - 1)];
                e[0] = r;
            }
        }
        for (int i = 0; i < 8; ++i) d[static_cast<size_t>(i)] += e[static_cast<size_t>(i)];
    }

    // Folding: digest word i takes bit fields of the dropped words.
    const uint32_t d4 = d[4], d5 = d[5], d6 = d[6], d7 = d[7];
    if (AHashSize == 16) {
        constexpr uint32_t b[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
        for (int i = 0; i < 4; ++i)
            d[static_cast<size_t>(i)] += Ror((d7 & b[i]) | (d6 & b[(i + 3) % 4]) | (d5 & b[(i + 2) % 4]) | (d4 & b[(i + 1) % 4]),
                                             (8 * (i + 1)) % 32);
    } else if (AHashSize == 20) {
        constexpr uint32_t b[5] = {0x0000003F, 0x00000FC0, 0x0007F000, 0x01F80000, 0xFE000000};
        constexpr int rot[5] = {19, 25, 0, 6, 12};
        for (int i = 0; i < 5; ++i)
            d[static_cast<size_t>(i)] += Ror((d7 & b[i]) | (d6 & b[(i + 4) % 5]) | (d5 & b[(i + 3) % 5]), rot[i]);
    } else if (AHashSize == 24) {
        constexpr uint32_t b[6] = {0x0000001F, 0x000003E0, 0x0000FC00, 0x001F0000, 0x03E00000, 0xFC000000};
        constexpr int rot[6] = {26, 0, 5, 10, 16, 21};
        for (int i = 0; i < 6; ++i) d[static_cast<size_t>(i)] += Ror((d7 & b[i]) | (d6 & b[(i + 5) % 6]), rot[i]);
    } else if (AHashSize == 28) {
        constexpr int shift[7] = {27, 22, 18, 13, 9, 4, 0};
        constexpr uint32_t mask[7] = {0x1F, 0x1F, 0x0F, 0x1F, 0x0F, 0x1F, 0x0F};
        for (int i = 0; i < 7; ++i) d[static_cast<size_t>(i)] += (d7 >> shift[i]) & mask[i];
    }
    TBytes out(static_cast<size_t>(AHashSize));
    for (int i = 0; i < AHashSize / 4; ++i) Bits::StoreLE32(out.data() + 4 * i, d[static_cast<size_t>(i)]);
    return out;
}

struct TSize {
    int HashSize;
    const char* Name;
    TCreate Create;
    hashid Mhash; // three passes
};

const std::vector<TSize>& Sizes()
{
    static const std::vector<TSize> sizes = {
        {16, "THaval_5_128", [] { return IHashPtr(std::make_shared<THaval_5_128>()); }, MHASH_HAVAL128},
        {20, "THaval_5_160", [] { return IHashPtr(std::make_shared<THaval_5_160>()); }, MHASH_HAVAL160},
        {24, "THaval_5_192", [] { return IHashPtr(std::make_shared<THaval_5_192>()); }, MHASH_HAVAL192},
        {28, "THaval_5_224", [] { return IHashPtr(std::make_shared<THaval_5_224>()); }, MHASH_HAVAL224},
        {32, "THaval_5_256", [] { return IHashPtr(std::make_shared<THaval_5_256>()); }, MHASH_HAVAL256},
    };
    return sizes;
}

TBytes Mhash(hashid AId, const uint8_t* AData, size_t ALength)
{
    MHASH td = mhash_init(AId);
    if (td == MHASH_FAILED) return {};
    mhash(td, AData, static_cast<mutils_word32>(ALength));
    TBytes out(mhash_get_block_size(AId));
    mhash_deinit(td, out.data());
    return out;
}

} // namespace

TEST(Haval, AuthorsFivePassValues)
{
    // HAVAL reference distribution (Zheng), certification values for five passes.
    const char* empty[5] = {"184b8482a0c050dca54b59c7f05bf5dd", "255158cfc1eed1a7be7c55ddd64d9790415b933b",
                            "4839d0626f95935e17ee2fc4509387bbe2cc46cb382ffe85",
                            "4a0513c032754f5582a758d35917ac9adf3854219b39e3ac77d1837e",
                            "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"};
    for (size_t i = 0; i < 5; ++i) {
        ExpectKnownAnswers(Sizes()[i].Create, {{"", empty[i]}}, "HAVAL reference, 5 passes");
        EXPECT_EQ(testutil::Hex(TextbookHaval(5, Sizes()[i].HashSize, nullptr, 0)), empty[i]);
    }
    const std::vector<TKnownAnswer> longer = {
        {"a", "de8fd5ee72a5e4265af0a756f4e1a1f65c9b2b2f47cf17ecf0d1b88679a3e22f"},
        {kAlphabet, "c9c7d8afa159fd9e965cb83ff5ee6f58aeda352c0eff005548153a61551c38ee"},
        {kAlnum, "b45cb6e62f2b1320e4f8f1b0b273d45add47c321fd23999dcf403ac37636d963"},
    };
    ExpectKnownAnswers(Sizes()[4].Create, longer, "HAVAL reference, 5 passes, 256 bits");
    for (const TKnownAnswer& v : longer) {
        const TBytes msg = testutil::Bytes(v.Message);
        EXPECT_EQ(testutil::Hex(TextbookHaval(5, 32, msg.data(), msg.size())), v.Digest);
    }
}

TEST(Haval, TextbookFormMatchesMhashAtThreePasses)
{
    // Checks the textbook form's padding, folding, functions F1..F3, word
    // orders of passes 1..3 and constants of passes 2 and 3 for every size.
    // pi = 3.243F6A88 85A308D3 ... in hexadecimal.
    EXPECT_EQ(PiFractionWords(2), (std::vector<uint32_t>{0x243F6A88, 0x85A308D3}));
    uint32_t seed = 92;
    for (const TSize& s : Sizes()) {
        ASSERT_FALSE(Mhash(s.Mhash, nullptr, 0).empty());
        auto textbook3 = [&s](const uint8_t* AData, size_t ALength) { return TextbookHaval(3, s.HashSize, AData, ALength); };
        auto oracle = [&s](const uint8_t* AData, size_t ALength) { return Mhash(s.Mhash, AData, ALength); };
        std::mt19937 rng(seed++);
        TBytes data(700);
        for (uint8_t& x : data) x = static_cast<uint8_t>(rng());
        for (size_t length = 0; length <= 300; ++length)
            ASSERT_EQ(textbook3(data.data(), length), oracle(data.data(), length)) << s.HashSize << " length " << length;
        for (int round = 0; round < 100; ++round) {
            const size_t length = rng() % 700;
            ASSERT_EQ(textbook3(data.data(), length), oracle(data.data(), length)) << s.HashSize << " length " << length;
        }
    }
}

TEST(Haval, FivePassesMatchTextbookForm)
{
    // Every length to 300 passes 117 (padding in the same block), 118 to
    // 127 (a second block) and 128 (a whole padding block) twice.
    uint32_t seed = 1992;
    for (const TSize& s : Sizes()) {
        auto textbook5 = [&s](const uint8_t* AData, size_t ALength) { return TextbookHaval(5, s.HashSize, AData, ALength); };
        ExpectEveryLengthMatches(s.Create, textbook5);
        ExpectRandomSplitsMatch(s.Create, textbook5, seed++, 400);
    }
}

TEST(Haval, ShapeFoldingAndClone)
{
    std::vector<TBytes> digests;
    for (const TSize& s : Sizes()) {
        IHashPtr h = s.Create();
        EXPECT_EQ(h->GetName(), s.Name);
        EXPECT_EQ(h->GetBlockSize(), 128);
        EXPECT_EQ(h->GetHashSize(), s.HashSize);
        EXPECT_NE(dynamic_cast<ICryptoNotBuildIn*>(h.get()), nullptr);
        EXPECT_NE(dynamic_cast<THaval5*>(h.get()), nullptr);
        for (size_t at : {0, 117, 128, 130}) ExpectCloneContinues(s.Create, 300, at);
        digests.push_back(h->ComputeBytes(testutil::Bytes("abc"))->GetBytes());
    }
    // The folded digests are no prefixes of the whole state or of each other.
    for (size_t i = 0; i + 1 < digests.size(); ++i)
        for (size_t j = i + 1; j < digests.size(); ++j)
            EXPECT_NE(TBytes(digests[j].begin(), digests[j].begin() + static_cast<std::ptrdiff_t>(digests[i].size())),
                      digests[i])
                << i << " " << j;
}
