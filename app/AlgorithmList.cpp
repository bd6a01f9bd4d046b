/*
 * Holds the 75 fixed drop-down entries in a compile-time table. Each row names its display text,
 * the library create function or a CRC kind, and whether its digest stays upper case.
 * AlgorithmTexts copies the texts in table order to fill the list. SelectEntryByText maps a
 * command-line text to an index, trying the current selection before a case-blind scan. The
 * static_assert ties the table length to kAlgorithmCount, which callers use as the index bound.
 */
#include "AlgorithmList.h"

namespace {
constexpr TEntryKind L = TEntryKind::Library;

// Row order is the list index: kDefaultAlgorithmIndex 10 is "MD5", kCrc32Index 64 is "CRC32" and
// kCrc64Index 73 is "CRC64". Texts keep their trailing or doubled blanks, and rows 46-53 repeat
// the Blake2 names of rows 0-7, six of them with identical text.
constexpr std::array<TAlgorithmEntry, 75> kEntries = {{
    {"Blake2B 160", "CreateBlake2B_160", L, false},
    {"Blake2B 256", "CreateBlake2B_256", L, false},
    {"Blake2B 384 ", "CreateBlake2B_384", L, false},
    {"Blake2B 512", "CreateBlake2B_512", L, false},
    {"Blake2S 128", "CreateBlake2S_128", L, false},
    {"Blake2S 160", "CreateBlake2S_160", L, false},
    {"Blake2S 224", "CreateBlake2S_224", L, false},
    {"Blake2S 256 ", "CreateBlake2S_256", L, false},
    {"MD2", "CreateMD2", L, false},
    {"MD4", "CreateMD4", L, false},
    {"MD5", "CreateMD5", L, false},
    {"SHA-0", "CreateSHA0", L, false},
    {"SHA-1", "CreateSHA1", L, false},
    {"SHA-2 224", "CreateSHA2_224", L, true},
    {"SHA-2 256 ", "CreateSHA2_256", L, false},
    {"SHA-2 384", "CreateSHA2_384", L, false},
    {"SHA-2 512", "CreateSHA2_512", L, true},
    {"SHA-2 512-224", "CreateSHA2_512_224", L, false},
    {"SHA-2 512-256", "CreateSHA2_512_256", L, false},
    {"GOST 34.11-94", "CreateGost", L, false},
    {"GOST R 34.11-2012  256", "CreateGOST3411_2012_256", L, false},
    {"GOST R 34.11-2012 512  ", "CreateGOST3411_2012_512", L, false},
    {"Grindahl 256", "CreateGrindahl256", L, false},
    {"Grindahl 512", "CreateGrindahl512", L, false},
    {"Has-160", "CreateHAS160", L, false},
    {"RIPEMD 128", "CreateRIPEMD128", L, false},
    {"RIPEMD 160", "CreateRIPEMD160", L, false},
    {"RIPEMD 256", "CreateRIPEMD256", L, false},
    {"RIPEMD 320 ", "CreateRIPEMD320", L, false},
    {"Tiger 128 (5)", "CreateTiger_128", L, false},
    {"Tiger 160 (5)", "CreateTiger_160", L, false},
    {"Tiger 192 (5)", "CreateTiger_192", L, false},
    {"Tiger2 128 (5)", "CreateTiger2_128", L, false},
    {"Tiger2 160 (5)", "CreateTiger2_160", L, false},
    {"Tiger2 192 (5)", "CreateTiger2_192", L, false},
    {"Snefru 128", "CreateSnefru_8_128", L, false},
    {"Snefru 256 ", "CreateSnefru_8_256", L, false},
    {"Haval 128 (5)", "CreateHaval_5_128", L, false},
    {"Haval 160 (5) ", "CreateHaval_5_160", L, false},
    {"Haval 192 (5)", "CreateHaval_5_192", L, false},
    {"Haval 224 (5)", "CreateHaval_5_224", L, false},
    {"Haval 256 (5)", "CreateHaval_5_256", L, false},
    {"Panama", "CreatePanama", L, false},
    {"RadioGatun32 ", "CreateRadioGatun32", L, false},
    {"RadioGatun64", "CreateRadioGatun64", L, false},
    {"WhirlPool", "CreateWhirlPool", L, false},
    {"Blake2B 160", "CreateBlake2B_160", L, false},
    {"Blake2B 256", "CreateBlake2B_256", L, false},
    {"Blake2B 384", "CreateBlake2B_384", L, false},
    {"Blake2B 512", "CreateBlake2B_512", L, false},
    {"Blake2S 128", "CreateBlake2S_128", L, false},
    {"Blake2S 160", "CreateBlake2S_160", L, false},
    {"Blake2S 224", "CreateBlake2S_224", L, false},
    {"Blake2S 256", "CreateBlake2S_256", L, false},
    {"SHA-3 224", "CreateSHA3_224", L, false},
    {"SHA-3 256", "CreateSHA3_256", L, false},
    {"SHA-3 384", "CreateSHA3_384", L, false},
    {"SHA-3 512", "CreateSHA3_512", L, false},
    {"Keccak 224", "CreateKeccak_224", L, false},
    {"Keccak 256", "CreateKeccak_256", L, false},
    {"Keccak 288", "CreateKeccak_288", L, false},
    {"Keccak 384", "CreateKeccak_384", L, false},
    {"Keccak 512", "CreateKeccak_512", L, false},
    {"Adler 32", "CreateAdler32", L, false},
    {"CRC32", nullptr, TEntryKind::Crc32, false},
    {"MurmurHash3 x86_128", "CreateMurmurHash3_x86_128", L, false},
    {"MurmurHash3 x64_128 ", "CreateMurmurHash3_x64_128", L, false},
    {"FNV64", "CreateFNV64", L, false},
    {"FNV1a64", "CreateFNV1a64", L, false},
    {"Murmur2_64", "CreateMurmur2_64", L, false},
    {"SipHash2_4", "CreateSipHash2_4", L, false},
    {"XXHash64", "CreateXXHash64", L, false},
    {"XXHash32", "CreateXXHash32", L, false},
    {"CRC64", nullptr, TEntryKind::Crc64, false},
    {"Blake3_256", "CreateBlake3_256", L, false},
}};

// Fails to compile if a row is added or removed without changing kAlgorithmCount.
static_assert(kEntries.size() == kAlgorithmCount);

// Folds only ASCII a-z, so every other byte must match exactly.
char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

const std::array<TAlgorithmEntry, 75>& AlgorithmList() { return kEntries; }

std::vector<std::string> AlgorithmTexts()
{
    std::vector<std::string> texts;
    texts.reserve(kEntries.size());
    // Copies each text unchanged, blanks included, in index order.
    for (const TAlgorithmEntry& e : kEntries) texts.emplace_back(e.Text);
    return texts;
}

bool SameTextAsciiFold(const std::string& A, const std::string& B)
{
    // Different lengths never match, so "MD5 " does not select "MD5".
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (FoldAZ(A[i]) != FoldAZ(B[i])) return false;
    return true;
}

int SelectEntryByText(int ACurrentIndex, const std::string& AText)
{
    // The current row is tested first, exactly and case-sensitively: with the current index at 46,
    // "Blake2B 160" keeps 46, though the scan below would give 0.
    if (ACurrentIndex >= 0 && ACurrentIndex < kAlgorithmCount && AText == kEntries[ACurrentIndex].Text)
        return ACurrentIndex;
    // The scan returns the lowest matching index; a current index of -1 or out of range goes
    // straight here.
    for (int i = 0; i < kAlgorithmCount; ++i)
        if (SameTextAsciiFold(AText, kEntries[i].Text)) return i;
    return -1;
}
