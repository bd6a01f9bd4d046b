// The real program started with file names the toolkit cannot convert, under
// a UTF-8 and under the C locale, and with pipes, devices and kernel files:
// what its window shows afterwards.
#include "ProgramRun.h"

#include "../NonRegularFiles.h"
#include "Utf8Text.h"

#include "factory/HlpHashFactory.h"

#include <iterator>

using namespace HashLib;

namespace {

const char* const kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72"; // RFC 1321, A.5

struct TRunCase {
    std::vector<std::string> Args;
    std::vector<std::string> Env;
    bool ErrorFirst;         // a message box comes before the window
    std::string Result;      // the result field afterwards
    std::string FileField;   // the file field afterwards, as text
};

std::string Md5Hex(const std::string& AText)
{
    std::string hex = THashFactory::CreateMD5()->ComputeBytes(TBytes(AText.begin(), AText.end()))->ToString(false);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

} // namespace

class CommandLineRunTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A copy of its own, so that the settings it writes land in the test folder.
        Exe = Dir / "quillsum";
        fs::copy_file(QUILLSUM_EXE, Exe);
    }

    void Run(const TRunCase& ACase)
    {
        std::string trace;
        for (const std::string& a : ACase.Args) trace.append("[").append(ValidUtf8(a)).append("] ");
        for (const std::string& e : ACase.Env) trace.append(e).append(" ");
        SCOPED_TRACE(trace);
        TProgramRun run(Exe, ACase.Args, ACase.Env);
        ASSERT_TRUE(run.Started());
        if (ACase.ErrorFirst) {
            const std::string box = run.MessageBox(60);
            ASSERT_FALSE(box.empty()) << "no message box";
            EXPECT_TRUE(run.Dismiss(box));
        }
        const std::string window = run.MainWindow();
        ASSERT_FALSE(window.empty()) << "the window did not show";
        EXPECT_TRUE(run.MessageBox(0).empty()) << "a message box is open";
        const std::optional<std::string> result = run.ResultText(window);
        EXPECT_EQ(result, ACase.Result);
        EXPECT_EQ(run.FileFieldText(window, result.value_or("")), ACase.FileField);
        EXPECT_TRUE(run.Close(window));
    }

    fs::path Exe;
};

TEST_F(CommandLineRunTest, FileNamesThatAreNotUtf8AreTakenAsBytes)
{
    // "bad<FF>name.txt" and "café.txt" (UTF-8, which the C locale cannot convert).
    const fs::path bad = MakeFile("bad\xFFname.txt", "abc");
    const fs::path cafe = MakeFile("caf\xC3\xA9.txt", "123456789");
    const fs::path digits = MakeFile("digits.txt", "123456789");
    const std::string badShown = (Dir / "files").string() + "/bad\xEF\xBF\xBDname.txt";
    const std::vector<std::string> cLocale = {"LANG=C", "LC_ALL=C"};
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    const TRunCase cases[] = {
        {{"MD5", bad.string()}, {}, false, kAbcMd5, badShown},
        {{"MD5", bad.string()}, cLocale, false, kAbcMd5, badShown},
        {{"CRC32", cafe.string()}, cLocale, false, "cbf43926", cafe.string()},
        // The toolkit's own options still go to the toolkit.
        {{std::string("--display=") + display, "md5", bad.string()}, cLocale, false, kAbcMd5, badShown},
        // Three arguments: nothing is taken, nothing computed.
        {{bad.string(), "MD5", digits.string()}, {}, false, "", ""},
        {{bad.string(), "MD5", digits.string()}, cLocale, false, "", ""},
        // One argument: the file is shown and measured, nothing computed.
        {{bad.string()}, cLocale, false, "", badShown},
    };
    for (const TRunCase& c : cases) Run(c);
}

TEST_F(CommandLineRunTest, PipesDevicesAndKernelFiles)
{
    const fs::path fifo = Dir / "fifo";
    ASSERT_TRUE(MakeFifo(fifo.string()));
    const TPipeRescue rescue(fifo.string(), 60000);
    std::ifstream in("/proc/version", std::ios::binary);
    const std::string version((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<TRunCase> cases = {
        {{"MD5", fifo.string()}, {}, true, "", fifo.string()},
        {{"CRC32", "/dev/zero"}, {}, true, "", "/dev/zero"},
        {{"SHA-1", "/dev/urandom"}, {}, true, "", "/dev/urandom"},
        {{fifo.string()}, {}, true, "", fifo.string()},
    };
    if (!version.empty()) cases.push_back({{"MD5", "/proc/version"}, {}, false, Md5Hex(version), "/proc/version"});
    for (const TRunCase& c : cases) Run(c);
}
