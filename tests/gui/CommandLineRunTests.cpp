// The real program started with file names the toolkit cannot convert, under
// a UTF-8 and under the C locale, and with pipes, devices and kernel files:
// what its window shows afterwards.
#include "ProgramRun.h"

#include "../NonRegularFiles.h"
#include "../Unprivileged.h"
#include "Utf8Text.h"

#include "factory/HlpHashFactory.h"

#include <iterator>
#include <optional>
#include <zlib.h>

using namespace HashLib;

namespace {

const char* const kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72"; // RFC 1321, A.5

struct TRunCase {
    std::vector<std::string> Args;
    std::vector<std::string> Env;
    bool ErrorFirst;         // a message box comes before the window
    std::string Result;      // the result field afterwards
    std::string FileField;   // the file field afterwards, as text
    std::string Message = {}; // the message box's text, when it is checked
    // Then the file is put right and "&Calc hash" pressed: the window is
    // still usable and shows GoodResult.
    std::function<void()> MakeGood = {};
    std::string GoodResult = {};
    TRunOptions Options = {};
};

std::string Refused(const std::string& APath, const char* AKind)
{
    return "Cannot open file \"" + APath + "\": not a regular file (" + AKind + ")";
}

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
        // A copy of its own, so that the settings it writes land in the test
        // folder.
        Copy.emplace(Dir);
        if (const std::string why = Copy->Unusable(); !why.empty()) GTEST_SKIP() << why;
    }

    /// Whether the user nobody, whom the program runs as for the
    /// unreadable files, can start it from the test folder.
    bool NobodyReachesTheProgram() const
    {
        return WithoutPrivileges([&] {
            return ::access(Copy->Exe.c_str(), X_OK) == 0 && ::access(Copy->Probe.c_str(), R_OK) == 0 &&
                   ::access(Copy->Suppressions.c_str(), R_OK) == 0 && ::access(Dir.c_str(), W_OK | X_OK) == 0;
        });
    }

    void Run(const TRunCase& ACase)
    {
        std::string trace;
        for (const std::string& a : ACase.Args) trace.append("[").append(ValidUtf8(a)).append("] ");
        for (const std::string& e : ACase.Env) trace.append(e).append(" ");
        SCOPED_TRACE(trace);
        const fs::path log = Dir / "messages.log";
        fs::remove(log);
        std::vector<std::string> env = Copy->Env(log);
        env.insert(env.end(), ACase.Env.begin(), ACase.Env.end());
        TProgramRun run(Copy->Exe, ACase.Args, env, ACase.Options);
        ASSERT_TRUE(run.Started());
        if (ACase.ErrorFirst) {
            const std::string box = run.MessageBox(60);
            ASSERT_FALSE(box.empty()) << "no message box";
            EXPECT_TRUE(run.Dismiss(box));
            const std::vector<std::string> messages = LoggedMessages(log);
            ASSERT_EQ(messages.size(), 1u);
            if (!ACase.Message.empty()) {
                EXPECT_EQ(ValidUtf8(messages[0]), ValidUtf8(ACase.Message));
            }
        }
        const std::string window = run.MainWindow();
        ASSERT_FALSE(window.empty()) << "the window did not show";
        EXPECT_TRUE(run.MessageBox(0).empty()) << "a message box is open";
        const std::optional<std::string> result = run.ResultText(window);
        EXPECT_EQ(result, ACase.Result);
        EXPECT_EQ(run.FileFieldText(window, result.value_or("")), ACase.FileField);
        if (ACase.MakeGood) {
            ACase.MakeGood();
            std::optional<std::string> good;
            for (int turn = 0; turn < 5 && good != ACase.GoodResult; ++turn) {
                run.CalcHash(window);
                good = run.ResultText(window);
            }
            EXPECT_EQ(good, ACase.GoodResult) << "the good file afterwards";
            EXPECT_TRUE(run.MessageBox(0).empty()) << "a message box is open";
        }
        EXPECT_EQ(LoggedMessages(log).size(), ACase.ErrorFirst ? 1u : 0u);
        EXPECT_TRUE(run.Close(window));
    }

    std::optional<TProbedCopy> Copy;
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
        {{"MD5", fifo.string()}, {}, true, "", fifo.string(), Refused(fifo.string(), "a pipe")},
        {{"CRC32", "/dev/zero"}, {}, true, "", "/dev/zero", Refused("/dev/zero", "a character device")},
        {{"SHA-1", "/dev/urandom"}, {}, true, "", "/dev/urandom", Refused("/dev/urandom", "a character device")},
        {{fifo.string()}, {}, true, "", fifo.string(), Refused(fifo.string(), "a pipe")},
    };
    if (!version.empty()) cases.push_back({{"MD5", "/proc/version"}, {}, false, Md5Hex(version), "/proc/version"});
    // Announces a page and holds a few bytes: md5sum's digest, no message.
    const char* const online = "/sys/devices/system/cpu/online";
    std::string md5sum(32, '\0');
    if (FILE* out = ::popen("md5sum /sys/devices/system/cpu/online 2>/dev/null", "r")) {
        md5sum.resize(std::fread(md5sum.data(), 1, md5sum.size(), out));
        if (::pclose(out) != 0) md5sum.clear();
    }
    if (md5sum.size() == 32) {
        cases.push_back({{"MD5", online}, {}, false, md5sum, online});
    } else {
        std::printf("not run: md5sum cannot read %s\n", online);
    }
    for (const TRunCase& c : cases) Run(c);
}

// What a user runs into with files, each started as the user starts it: a
// clear message or the right digest, and a window that hashes the file once
// it is put right, and closes.
TEST_F(CommandLineRunTest, FilesThatAreMissingUnreadableOrChangeUnderTheProgram)
{
    const fs::path files = Dir / "files";
    fs::create_directories(files);
    const std::string abc = kAbcMd5;
    const auto opened = [](const fs::path& APath, const char* AReason) {
        return "Cannot open file \"" + APath.string() + "\": " + AReason;
    };
    const auto good = [](const fs::path& APath) {
        return [APath] {
            std::error_code ec;
            fs::permissions(APath, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, ec);
            if (fs::is_directory(APath)) fs::remove(APath);
            WriteFile(APath, "abc");
        };
    };
    // Each case a file of its own: putting one right leaves the others.
    const fs::path missing = files / "missing.txt", missing1 = files / "missing1.txt";
    const fs::path folder = files / "folder.txt", folder1 = files / "folder1.txt";
    const fs::path locked = files / "locked.txt", locked1 = files / "locked1.txt";
    const fs::path vanishing = files / "vanishing.txt";
    for (const fs::path& p : {folder, folder1}) fs::create_directories(p);
    for (const fs::path& p : {locked, locked1}) {
        WriteFile(p, "abc");
        fs::permissions(p, fs::perms::none);
    }
    WriteFile(vanishing, "abc");
    // Big enough to be read in many pieces; cut to its first 1000 bytes
    // while the program reads it.
    const std::string content = std::string(4 << 20, 'q');
    const fs::path shrinking = MakeFile("shrinking.bin", content);
    const fs::path shrinkingCrc = MakeFile("shrinking-crc.bin", content);
    const std::string shortMd5 = Md5Hex(content.substr(0, 1000));
    const std::string shortCrc = [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08lx", ::crc32(0, reinterpret_cast<const Bytef*>(content.data()), 1000));
        return std::string(hex);
    }();
    const auto shortened = [](const fs::path& APath) {
        return "Read error on \"" + APath.string() + "\": the file was shortened while it was read";
    };
    // The user nobody must reach the files and may write the settings; it
    // starts in the test folder, as the build tree may be closed to it.
    for (const fs::path& p : {Dir, files}) fs::permissions(p, fs::perms::all);
    const TRunOptions nobody{Dir.string(), true};
    const bool nobodyRuns = NobodyReachesTheProgram();

    const TRunCase cases[] = {
        // The action ends quietly on a name that is no file ...
        {{"MD5", missing.string()}, {}, false, "", missing.string(), "", good(missing), abc},
        {{"MD5", folder.string()}, {}, false, "", folder.string(), "", good(folder), abc},
        // ... and the one-argument road, which measures the file, says why.
        {{missing1.string()}, {}, true, "", missing1.string(), opened(missing1, "No such file or directory"),
         good(missing1), abc},
        {{folder1.string()}, {}, true, "", folder1.string(), opened(folder1, "Is a directory"), good(folder1), abc},
        {{"MD5", locked.string()}, {}, true, "", locked.string(), opened(locked, "Permission denied"), good(locked),
         abc, nobody},
        {{locked1.string()}, {}, true, "", locked1.string(), opened(locked1, "Permission denied"), good(locked1), abc,
         nobody},
        // Gone between the check that it exists and the open.
        {{"MD5", vanishing.string()}, {"QUILLSUM_PROBE_VANISH=" + vanishing.string()}, true, "", vanishing.string(),
         opened(vanishing, "No such file or directory"), good(vanishing), abc},
        // Shortened behind what was already read: no digest of bytes the
        // file no longer holds.
        {{"MD5", shrinking.string()}, {"QUILLSUM_PROBE_SHRINK=" + shrinking.string()}, true, "", shrinking.string(),
         shortened(shrinking), [] {}, shortMd5},
        {{"CRC32", shrinkingCrc.string()}, {"QUILLSUM_PROBE_SHRINK=" + shrinkingCrc.string()}, true, "",
         shrinkingCrc.string(), shortened(shrinkingCrc), [] {}, shortCrc},
    };
    for (const TRunCase& c : cases) {
        if (c.Options.Unprivileged && !nobodyRuns) continue;
        if (c.Options.Unprivileged) fs::remove(Dir / "quillsum.ini"); // root's, from the runs before
        Run(c);
    }
    if (!nobodyRuns)
        GTEST_SKIP() << "the unreadable-file cases: the user nobody cannot start the program from " << Dir
                     << " (the temporary folder is closed to it); the other cases ran";
}

TEST_F(CommandLineRunTest, FileNamesWithBlanksQuotesLineBreaksAndDashes)
{
    const fs::path files = Dir / "files";
    const char* const names[] = {"a b  c .txt", " leading blank", "it's \"quoted\".txt", "two\nlines.txt",
                                 "tab\there.txt", "-dash.txt", "--", "$(echo x)*?.txt"};
    for (const char* name : names) {
        const fs::path p = MakeFile(name, "abc");
        Run({{"MD5", p.string()}, {}, false, kAbcMd5, p.string()});
    }
    // Relative names that look like options, from the file's folder.
    for (const char* name : {"-dash.txt", "--"}) {
        TRunCase c{{"MD5", name}, {}, false, kAbcMd5, name};
        c.Options.WorkDir = files.string();
        Run(c);
        TRunCase one{{name}, {}, false, "", name};
        one.Options.WorkDir = files.string();
        Run(one);
    }
}

// An entry's text is taken as it stands, its trailing blanks too, as the
// README types it: "SHA-2 256 " picks SHA-256, "SHA-2 256" nothing.
TEST_F(CommandLineRunTest, EntryTextsWithTheirBlanks)
{
    const fs::path p = MakeFile("abc.txt", "abc");
    const std::string sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"; // FIPS 180-2, B.1
    Run({{"SHA-2 256 ", p.string()}, {}, false, sha256, p.string()});
    Run({{"sha-2 256 ", p.string()}, {}, false, sha256, p.string()});
    Run({{"SHA-2 256", p.string()}, {}, false, "", p.string()});
}
