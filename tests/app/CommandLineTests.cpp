#include "CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

using TArgs = std::vector<std::string>;

namespace {
// What the toolkit does: takes out its own options ("--display X" and
// "--display=X" here) up to a "--", which it takes out too, and leaves the
// rest in order.
TArgs ToolkitTakesItsOptions(TArgs AArgs)
{
    TArgs left;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == "--") {
            left.insert(left.end(), AArgs.begin() + static_cast<std::ptrdiff_t>(i) + 1, AArgs.end());
            break;
        }
        if (AArgs[i] == "--display") {
            ++i;
            continue;
        }
        if (AArgs[i].rfind("--display=", 0) == 0) continue;
        left.push_back(AArgs[i]);
    }
    return left;
}

bool IsAscii(const std::string& AText)
{
    return std::all_of(AText.begin(), AText.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}
} // namespace

TEST(CommandLine, RawBytesComeBackThroughTheToolkit)
{
    const std::string bad = "bad\xFFname", cafe = "caf\xC3\xA9.txt";
    struct {
        TArgs Raw;
        TArgs Expected;
    } const kCases[] = {
        {{"quillsum"}, {}},
        {{"quillsum", "MD5", bad}, {"MD5", bad}},
        {{"quillsum", bad, "MD5", "digits.txt"}, {bad, "MD5", "digits.txt"}},
        {{"quillsum", cafe}, {cafe}},
        {{"quillsum", "--display", ":5", cafe, "--display=:7", "MD5"}, {cafe, "MD5"}},
        {{"quillsum", bad, bad, "x", "x"}, {bad, bad, "x", "x"}},
        {{"/opt/\xE9t\xE9/quillsum", "Blake2B 384 ", bad}, {"Blake2B 384 ", bad}},
        // A file named "--" is a file.
        {{"quillsum", "MD5", "--"}, {"MD5", "--"}},
        {{"quillsum", "--"}, {"--"}},
        {{"quillsum", "--", "--display=:7"}, {"--"}},
        // An argument spelled like a stand-in is not taken for one.
        {{"quillsum", "--display", "\xFF", "\x1Fquillsum-argument-2"}, {"\x1Fquillsum-argument-2"}},
        {{"quillsum", "\x1Fquillsum-argument-2", "\xFF"}, {"\x1Fquillsum-argument-2", "\xFF"}},
    };
    for (const auto& c : kCases) {
        const TArgs handed = ToolkitArguments(c.Raw);
        ASSERT_EQ(handed.size(), c.Raw.size());
        for (size_t i = 0; i < handed.size(); ++i) {
            EXPECT_TRUE(IsAscii(handed[i])) << i;
            if (IsAscii(c.Raw[i]) && c.Raw[i] != "--" && i > 0) {
                EXPECT_EQ(handed[i], c.Raw[i]);
            }
        }
        EXPECT_EQ(ProgramArguments(c.Raw, ToolkitTakesItsOptions(handed)), c.Expected);
    }
}

TEST(CommandLine, StandInsDifferFromEachOther)
{
    const TArgs raw = {"quillsum", "\xFF", "\xFE", "\xFF"};
    const TArgs handed = ToolkitArguments(raw);
    EXPECT_NE(handed[1], handed[2]);
    EXPECT_NE(handed[1], handed[3]);
    // The toolkit dropping the middle one keeps the others' bytes in place.
    EXPECT_EQ(ProgramArguments(raw, {handed[0], handed[1], handed[3]}), (TArgs{"\xFF", "\xFF"}));
}
