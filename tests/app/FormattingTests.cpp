/*
 * Checks the formatting helpers against tables of inputs and expected texts, and checks
 * MeasureFile on real temporary files. FormatElapsed and FormatFileSize depend only on their
 * number, so each case is a single call. MeasureFile is tried on a file, an empty file, a missing
 * path, a folder and a read-only file, and each failure is expected as EFOpenError.
 */
#include "AppTestSupport.h"
#include "../Unprivileged.h"
#include "Formatting.h"

#include "core/HlpStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

using namespace HashLib;

TEST(FormatElapsed, Table)
{
    struct {
        int32_t Ms;
        const char* Text;
    } const kCases[] = {
        {0, "0 ms"},
        {1, "1 ms"},
        {999, "999 ms"},
        {1000, "1000 ms"},
        {1001, "0:1 min/sec"},
        {1499, "0:1 min/sec"},
        {1500, "0:2 min/sec"},   // tie to even
        {2500, "0:2 min/sec"},   // tie to even
        {3500, "0:4 min/sec"},
        {2501, "0:3 min/sec"},
        {59499, "0:59 min/sec"},
        {59500, "1:0 min/sec"},
        {65000, "1:5 min/sec"},
        {3600000, "60:0 min/sec"},
        {-1, "-1 ms"},
        {-5000, "-5000 ms"},
        {INT32_MIN, "-2147483648 ms"},
        {INT32_MAX, "35791:24 min/sec"}, // 2147483.647 s rounds to 2147484
    };
    // Up to 1000 ms, and for every negative value, the text stays in ms. Above that the seconds
    // are rounded half to even: 59500 ms is 59.5 s, which rounds to 60 and shows as 1:0. INT32_MAX
    // gives 2147484 s, which is 35791 minutes and 24 seconds.
    for (const auto& c : kCases) EXPECT_EQ(FormatElapsed(c.Ms), c.Text) << c.Ms;
}

TEST(FormatFileSize, Table)
{
    struct {
        int64_t Size;
        const char* Text;
    } const kCases[] = {
        {0, "0.00 B"},
        {1, "1.00 B"},
        {512, "512.00 B"},
        {1023, "1023.00 B"},
        {1024, "1.00 KiB"},
        {1536, "1.50 KiB"},
        {1048575, "1024.00 KiB"}, // unit chosen before rounding
        {1048576, "1.00 MiB"},
        {1073741824, "1.00 GiB"},
        {5368709120LL, "5.00 GiB"},
        {1099511627776LL, "1.00 TiB"},
        {1125899906842624LL, "1.00 PiB"},
        {1152921504606846975LL, "1024.00 PiB"}, // 2^60 - 1
        {1152921504606846976LL, "1.00 EiB"},
        {INT64_MAX, "8.00 EiB"},
    };
    // The unit is the largest power of 1024 not above the size, and it is chosen before rounding:
    // 1048575 is 1023.999 KiB and shows as 1024.00 KiB, not 1.00 MiB. INT64_MAX lies just below 8
    // EiB and rounds to 8.00.
    for (const auto& c : kCases) EXPECT_EQ(FormatFileSize(c.Size), c.Text) << c.Size;
}

TEST(FileInfo, CaptionAndName)
{
    EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractFileName("c.txt"), "c.txt");
    // A path that ends in a slash has an empty file name.
    EXPECT_EQ(ExtractFileName("/a/b/"), "");
    EXPECT_EQ(FileInfoCaption("/tmp/x/data.bin", 1536), "File: data.bin 1.50 KiB");
}

TEST(MeasureFile, SizeOfReadWriteFile)
{
    TTempDir dir;
    WriteFileBytes(dir.File("f"), std::string(1536, 'x'));
    EXPECT_EQ(MeasureFile(dir.File("f")), 1536);
    WriteFileBytes(dir.File("e"), "");
    EXPECT_EQ(MeasureFile(dir.File("e")), 0);
}

TEST(MeasureFile, FailuresThrowWithPath)
{
    TTempDir dir;
    try {
        MeasureFile(dir.File("missing"));
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        // The message has to contain the path that failed.
        EXPECT_NE(std::string(e.what()).find(dir.File("missing")), std::string::npos);
    }
    EXPECT_THROW(MeasureFile(dir.Path()), EFOpenError); // a folder
    ::chmod(dir.Path().c_str(), 0755);
    WriteFileBytes(dir.File("ro"), "abc");
    ::chmod(dir.File("ro").c_str(), 0444);
    // This check runs without privileges because a root process can open a 0444 file for writing
    // anyway; the lambda returns true only when the open fails.
    EXPECT_TRUE(WithoutPrivileges([&] { // read-only: the measurement asks for writing too
        try {
            MeasureFile(dir.File("ro"));
        } catch (const EFOpenError&) {
            return true;
        }
        return false;
    }));
}
