/*
 * Drives CalcHashAction through a fake view that records each call, then checks the result and
 * status captions, their order and which errors escape. A scripted tick source fixes the elapsed
 * time, so the status text can be compared exactly. Digests are checked against zlib, the hash
 * factory and the CRC helpers. A full run logs the cleared result, "Please wait...", a repaint and
 * then the time caption.
 */
#include "AppTestSupport.h"
#include "../NonRegularFiles.h"
#include "../Unprivileged.h"
#include "Crc.h"
#include "Formatting.h"
#include "AlgorithmList.h"
#include "CalcHash.h"
#include "../hashlib/TestUtil.h"

#include "factory/HlpHashFactory.h"
#include "core/HlpStreams.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace HashLib;

namespace {
// The starting values "old result" and "....." show whether the action overwrote a caption. Log
// keeps every call in order.
struct TFakeView : ICalcHashView {
    std::string File;
    int Index = 10;
    std::string Result = "old result";
    std::string Status = ".....";
    std::vector<std::string> Log;

    std::string FileText() const override { return File; }
    int SelectedIndex() const override { return Index; }
    void SetResultText(const std::string& s) override
    {
        Result = s;
        Log.push_back("result:" + s);
    }
    void SetStatusCaption(const std::string& s) override
    {
        Status = s;
        Log.push_back("status:" + s);
    }
    void Repaint() override { Log.push_back("repaint"); }
};

// Scripted ticks: each call returns the next value.
uint64_t gTicks[2];
int gTickCall;
// The counter is masked with 1, so calls alternate: the first gets AStart and the second AEnd.
// ScriptTicks resets the counter and must be called before each action.
uint64_t ScriptedTick() { return gTicks[gTickCall++ & 1]; }
void ScriptTicks(uint64_t AStart, uint64_t AEnd)
{
    gTicks[0] = AStart;
    gTicks[1] = AEnd;
    gTickCall = 0;
}

// Returns the first library entry whose create function the factory lacks, or -1 when all are
// built.
int FirstEntryWithoutAlgorithm()
{
    for (int i = 0; i < kAlgorithmCount; ++i) {
        const TAlgorithmEntry& e = AlgorithmList()[i];
        if (e.Kind == TEntryKind::Library && !THashFactory::Find(e.CreateName)) return i;
    }
    return -1;
}

// Gives eight zero-padded lower-case hex digits, the form CRC32 results take.
std::string Hex8(uint32_t v)
{
    char t[16];
    std::snprintf(t, sizeof t, "%08x", v);
    return t;
}
} // namespace

// An empty name, a missing file and a folder only clear the result. The status keeps "....." and
// nothing else is logged.
TEST(CalcHash, EmptyOrMissingFileOrFolderClearsResultOnly)
{
    TTempDir dir;
    for (const std::string& file : {std::string(), dir.File("missing"), dir.Path()}) {
        TFakeView view;
        view.File = file;
        CalcHashAction(view, &ScriptedTick);
        EXPECT_EQ(view.Result, "") << file;
        EXPECT_EQ(view.Status, ".....") << file;
        EXPECT_EQ(view.Log, std::vector<std::string>{"result:"}) << file;
    }
}

// Indexes outside 0 to 74 skip hashing but still show the wait, the repaint and the time. 75 is
// one past the last entry.
TEST(CalcHash, NothingSelectedShowsElapsedTime)
{
    TTempDir dir;
    WriteFileBytes(dir.File("f"), "abc");
    for (int index : {-1, 75, 1000, -5}) {
        TFakeView view;
        view.File = dir.File("f");
        view.Index = index;
        ScriptTicks(5000, 5000);
        CalcHashAction(view, &ScriptedTick);
        EXPECT_EQ(view.Result, "") << index;
        EXPECT_EQ(view.Status, "Calc time:  0 ms") << index;
        const std::vector<std::string> expected{"result:", "status:Please wait...", "repaint", "status:Calc time:  0 ms"};
        EXPECT_EQ(view.Log, expected) << index;
    }
}

// Elapsed time is the difference of the low 32 bits, read as signed. 0x100000064 minus 0xFFFFFF00
// gives 0x164, which is 356 ms, and end 0 after start 1000 gives -1000. At 1500 ms the caption
// already switches to minutes and seconds, shown as 0:2.
TEST(CalcHash, ElapsedTimeAndTickWrap)
{
    TTempDir dir;
    WriteFileBytes(dir.File("f"), "abc");
    struct {
        uint64_t Start, End;
        const char* Status;
    } const kCases[] = {
        {100, 1100, "Calc time:  1000 ms"},
        {100, 1600, "Calc time:  0:2 min/sec"},
        {0xFFFFFF00ULL, 0x100000064ULL, "Calc time:  356 ms"},          // low 32 bits wrap
        {0x7FFFFFFFFFFFFF00ULL, 0x8000000000000064ULL, "Calc time:  356 ms"},
        {0x100000000ULL, 0x1000003E8ULL, "Calc time:  1000 ms"},        // upper bits ignored
        {1000, 0, "Calc time:  -1000 ms"},                               // a clock going back
    };
    for (const auto& c : kCases) {
        TFakeView view;
        view.File = dir.File("f");
        view.Index = 64;
        ScriptTicks(c.Start, c.End);
        CalcHashAction(view, &ScriptedTick);
        EXPECT_EQ(view.Status, c.Status);
        // Whatever the clock says, the result must still be the zlib CRC32 of "abc".
        EXPECT_EQ(view.Result, Hex8(static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>("abc"), 3))));
    }
}

TEST(CalcHash, CrcAndLibraryEntries)
{
    TTempDir dir;
    WriteFileBytes(dir.File("check"), "123456789");
    struct {
        int Index;
        const char* Expected;
    } const kCases[] = {
        {64, "cbf43926"},
        {73, "caa717168609f281"},
        {63, "091e01de"}, // Adler-32 of "123456789" (zlib adler32)
    };
    for (const auto& c : kCases) {
        TFakeView view;
        view.File = dir.File("check");
        view.Index = c.Index;
        // No tick function is passed, so the real clock runs and only the caption prefix is
        // checked.
        CalcHashAction(view);
        EXPECT_EQ(view.Result, c.Expected) << c.Index;
        EXPECT_EQ(view.Status.rfind("Calc time:  ", 0), 0u) << view.Status;
    }
    EXPECT_EQ(Hex8(static_cast<uint32_t>(::adler32(1, reinterpret_cast<const Bytef*>("123456789"), 9))), "091e01de");
}

// RFC 1321 (MD5 "abc") and FIPS 180-2 (SHA-224 / SHA-512 "abc"); checked
// only once the library offers those algorithms.
TEST(CalcHash, CaseOfLibraryEntries)
{
    TTempDir dir;
    WriteFileBytes(dir.File("abc"), "abc");
    struct {
        int Index;
        const char* Expected;
    } const kCases[] = {
        {10, "900150983cd24fb0d6963f7d28e17f72"},
        {13, "23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7"},
        {16, "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
             "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
    };
    int checked = 0;
    for (const auto& c : kCases) {
        // Entries the factory lacks are skipped. The test is skipped only when none of the three
        // could be checked.
        if (!THashFactory::Find(AlgorithmList()[c.Index].CreateName)) continue;
        TFakeView view;
        view.File = dir.File("abc");
        view.Index = c.Index;
        CalcHashAction(view);
        EXPECT_EQ(view.Result, c.Expected) << c.Index;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "MD5 and SHA-2 not in the library yet";
}

TEST(CalcHash, BothBlake2CopiesGiveTheSameDigest)
{
    TTempDir dir;
    WriteFileBytes(dir.File("f"), PatternBytes(1000));
    // Both entries of a pair name the same create function, so their digests must be equal. 384
    // bits is 48 bytes, or 96 hex digits; 256 bits gives 64.
    for (auto [a, b] : {std::pair{2, 48}, std::pair{7, 53}}) {
        if (!THashFactory::Find(AlgorithmList()[a].CreateName)) continue;
        EXPECT_EQ(ComputeEntryText(a, dir.File("f")), ComputeEntryText(b, dir.File("f")));
        EXPECT_EQ(ComputeEntryText(a, dir.File("f")).size(), a == 2 ? 96u : 64u);
    }
}

// Every entry reaches the factory row the property tests cover, and shows
// that row's digest of the file with two digits per byte.
TEST(CalcHash, EveryEntryComputesItsFactoryDigest)
{
    // Digest length in bytes of entries 0 to 74, in list order.
    constexpr int kBytes[kAlgorithmCount] = {
        20, 32, 48, 64, 16, 20, 28, 32, 16, 16, 16, 20, 20, 28, 32, 48, 64, 28, 32, 32, 32, 64, 32, 64, 20,
        16, 20, 32, 40, 16, 20, 24, 16, 20, 24, 16, 32, 16, 20, 24, 28, 32, 32, 32, 32, 64, 20, 32, 48, 64,
        16, 20, 28, 32, 28, 32, 48, 64, 28, 32, 36, 48, 64, 4,  4,  16, 16, 8,  8,  8,  8,  8,  4,  8,  32};
    const std::vector<std::string> rows = THashFactory::Names();
    TTempDir dir;
    WriteFileBytes(dir.File("f"), PatternBytes(3000));
    for (int i = 0; i < kAlgorithmCount; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const TAlgorithmEntry& e = AlgorithmList()[i];
        const std::string text = ComputeEntryText(i, dir.File("f"));
        if (e.Kind != TEntryKind::Library) {
            // The CRC32 entry gives 8 hex digits and the CRC64 entry 16.
            EXPECT_EQ(text.size(), i == kCrc32Index ? 8u : 16u);
            continue;
        }
        ASSERT_NE(std::find(rows.begin(), rows.end(), e.CreateName), rows.end()) << e.CreateName;
        std::string digest = THashFactory::Find(e.CreateName)()->ComputeFile(dir.File("f"), 0, -1)->ToString(false);
        // Entries not marked UpperCase are compared in lower case.
        if (!e.UpperCase) digest = testutil::Lower(digest);
        EXPECT_EQ(text, digest);
        // kBytes[i] is a byte count, so the text has twice as many digits: entry 10, with 16
        // bytes, gives 32.
        EXPECT_EQ(text.size(), 2u * static_cast<size_t>(kBytes[i]));
    }
}

// A missing factory function leaves the result empty, but the time from ticks 10 and 20, that is
// 10 ms, is still shown.
TEST(CalcHash, EntryWithoutAlgorithmComputesNothing)
{
    const int index = FirstEntryWithoutAlgorithm();
    if (index < 0) GTEST_SKIP() << "every list entry has its algorithm";
    TTempDir dir;
    WriteFileBytes(dir.File("f"), "abc");
    TFakeView view;
    view.File = dir.File("f");
    view.Index = index;
    ScriptTicks(10, 20);
    CalcHashAction(view, &ScriptedTick);
    EXPECT_EQ(view.Result, "");
    EXPECT_EQ(view.Status, "Calc time:  10 ms");
}

TEST(CalcHash, UnreadableFileKeepsPleaseWait)
{
    TTempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    WriteFileBytes(dir.File("secret"), "abc");
    ::chmod(dir.File("secret").c_str(), 0);
    for (int index : {64, 73, 63}) {
        const bool held = WithoutPrivileges([&] {
            TFakeView view;
            view.File = dir.File("secret");
            view.Index = index;
            try {
                CalcHashAction(view);
                return false;
            } catch (const EStreamError&) {
                // The check is true only when EStreamError escapes and the view still shows an
                // empty result and "Please wait...".
                return view.Result.empty() && view.Status == "Please wait...";
            }
        });
        EXPECT_TRUE(held) << index;
    }
}

TEST(CalcHash, PipesAndDevicesAreRefusedWithoutWaiting)
{
    TTempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_TRUE(MakeFifo(fifo));
    // If the open hangs, the rescue opens the write end after its timeout, so the test fails
    // instead of blocking.
    const TPipeRescue rescue(fifo);
    // MD5, SHA-1, Adler 32 and the two CRC loops: every road to a digest.
    for (const TNonRegularFile& c : NonRegularFiles(fifo)) {
        for (int index : {10, 12, 63, 64, 73}) {
            SCOPED_TRACE(c.Path + " entry " + std::to_string(index));
            TFakeView view;
            view.File = c.Path;
            view.Index = index;
            try {
                CalcHashAction(view);
                ADD_FAILURE() << "computed " << view.Result;
            } catch (const EFOpenError& e) {
                // The message must name the path and give the reason listed for that kind of file.
                EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.Path + "\": " + c.Reason);
            }
            EXPECT_EQ(view.Result, "");
            EXPECT_EQ(view.Status, "Please wait...");
        }
        try {
            MeasureFile(c.Path); // the file information of "&Open" and of one argument
            ADD_FAILURE() << "measured";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.Path + "\": " + c.Reason);
        }
    }
}

// The file is read fully first. The CRC32, CRC64 and MD5 entries must equal digests of that whole
// content, so hashing must run to the end of data.
TEST(CalcHash, KernelFileWithoutSizeIsHashedToItsEnd)
{
    const std::string path = "/proc/version";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) GTEST_SKIP() << "no " << path;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<uint32_t>(text.size());
    EXPECT_EQ(ComputeEntryText(64, path), Hex8(static_cast<uint32_t>(::crc32(0, bytes, length))));
    // The CRC64 starts from all ones, and its 8-byte value is written as 16 lower-case digits.
    EXPECT_EQ(ComputeEntryText(73, path), LowerHex(Crc64Step(~uint64_t{0}, bytes, length), 8));
    const IHashPtr md5 = THashFactory::CreateMD5();
    std::string expected = md5->ComputeBytes(TBytes(text.begin(), text.end()))->ToString(false);
    for (char& ch : expected) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(ComputeEntryText(10, path), expected);
}

TEST(CalcHash, MonotonicTickAdvances)
{
    const uint64_t a = MonotonicTickMs();
    const uint64_t b = MonotonicTickMs();
    // Two successive reads must never go backwards.
    EXPECT_LE(a, b);
}
