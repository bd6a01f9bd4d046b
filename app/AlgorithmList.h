#pragma once
// The 75 fixed entries of the algorithm drop-down list. The texts are shown
// as they stand (blanks included) and are matched by the command line.
#include <array>
#include <string>
#include <vector>

enum class TEntryKind { Library, Crc32, Crc64 };

struct TAlgorithmEntry {
    const char* Text;
    /// Name of the factory's create function ("CreateMD5"); null for the CRCs.
    const char* CreateName;
    TEntryKind Kind;
    /// Digest shown as the library renders it (upper case) instead of lower case.
    bool UpperCase;
};

constexpr int kAlgorithmCount = 75;
constexpr int kDefaultAlgorithmIndex = 10;
constexpr int kCrc32Index = 64;
constexpr int kCrc64Index = 73;

const std::array<TAlgorithmEntry, 75>& AlgorithmList();
std::vector<std::string> AlgorithmTexts();

/// Selection by a command-line text: the current entry stays when its text
/// equals AText exactly; else the first entry equal to it with only A-Z
/// folded; else -1 (nothing selected).
int SelectEntryByText(int ACurrentIndex, const std::string& AText);

/// Equality with only the letters A-Z folded; every other byte must match.
bool SameTextAsciiFold(const std::string& A, const std::string& B);
