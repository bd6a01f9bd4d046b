#pragma once
// The built program run as a user runs it: its own process, its arguments
// as raw bytes, its window driven with xdotool under the test display. Its
// fields are read through the clipboard, which this process can read.
#include "GuiFixture.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>

inline std::string RunCommand(const std::string& ACommand)
{
    std::string out;
    if (FILE* p = ::popen(ACommand.c_str(), "r")) {
        char buf[256];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

inline void SetClipboardText(const std::string& AText)
{
    wxClipboardLocker locker;
    if (!locker) return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(AText)));
}

inline std::optional<std::string> ClipboardText()
{
    wxClipboardLocker locker;
    if (!locker) return std::nullopt;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return std::nullopt;
    return Utf8(data.GetText());
}

/// The texts of the message boxes the probe saw, in order.
inline std::vector<std::string> LoggedMessages(const fs::path& ALog)
{
    std::vector<std::string> messages;
    const std::string text = ReadFile(ALog);
    for (size_t at = 0, end; (end = text.find("\n--\n", at)) != std::string::npos; at = end + 4)
        messages.push_back(text.substr(at, end - at));
    return messages;
}

/// The program, the probe and the leak suppressions copied into a folder
/// of the test's, readable by all: the user nobody may not enter the build
/// tree (a clone in a private folder), and LD_PRELOAD takes no blank or
/// colon in a path.
struct TProbedCopy {
    fs::path Exe;
    fs::path Probe;
    fs::path Suppressions;

    /// The program goes to AExeFolder (kept if there already), the probe and
    /// the suppressions to AFolder.
    TProbedCopy(const fs::path& AFolder, const fs::path& AExeFolder)
        : Exe(AExeFolder / "quillsum"), Probe(AFolder / "libquillsum_probe.so"), Suppressions(AFolder / "lsan.supp")
    {
        if (!fs::exists(Exe)) fs::copy_file(QUILLSUM_EXE, Exe);
        if (!fs::exists(Probe)) fs::copy_file(QUILLSUM_PROBE, Probe);
        if (!fs::exists(Suppressions)) fs::copy_file(QUILLSUM_LSAN_SUPPRESSIONS, Suppressions);
        // Whatever the umask of the build was.
        const fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
        const fs::perms runnable = readable | fs::perms::group_exec | fs::perms::others_exec;
        for (const fs::path& p : {Exe, Probe}) fs::permissions(p, runnable);
        fs::permissions(Suppressions, readable);
    }
    explicit TProbedCopy(const fs::path& AFolder) : TProbedCopy(AFolder, AFolder) {}

    /// Why the probe cannot be preloaded from its copy, or "".
    std::string Unusable() const
    {
        return Probe.string().find_first_of(" :") == std::string::npos
                   ? std::string()
                   : "the probe cannot be preloaded from " + Probe.string() + " (a blank or colon in the temporary folder)";
    }

    /// The variables that preload the probe, which logs the message boxes to
    /// ALog; the sanitizer's runtime must not insist on coming first.
    std::vector<std::string> Env(const fs::path& ALog) const
    {
        return {"LD_PRELOAD=" + Probe.string(), "QUILLSUM_PROBE_MESSAGES=" + ALog.string(),
                "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1",
                "LSAN_OPTIONS=suppressions='" + Suppressions.string() + "'"};
    }
};

struct TRunOptions {
    /// The program's working folder ("": this process's).
    std::string WorkDir;
    /// Run as the user nobody when this process is root, so that file
    /// permissions apply to it.
    bool Unprivileged = false;
    /// The largest file the program may write (ulimit -f), in bytes.
    rlim_t FileSizeLimit = RLIM_INFINITY;
};

class TProgramRun {
public:
    /// Starts AExe with AArgs (bytes, as given) and the variables of AEnv
    /// ("NAME=value") added to this process's environment.
    TProgramRun(const fs::path& AExe, const std::vector<std::string>& AArgs, const std::vector<std::string>& AEnv = {},
                const TRunOptions& AOptions = {})
    {
        std::vector<std::string> argv{AExe.string()};
        argv.insert(argv.end(), AArgs.begin(), AArgs.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        FPid = ::fork();
        if (FPid == 0) {
            for (const std::string& e : AEnv) {
                const size_t eq = e.find('=');
                ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            if (!AOptions.WorkDir.empty() && ::chdir(AOptions.WorkDir.c_str()) != 0) ::_exit(126);
            const struct rlimit limit = {AOptions.FileSizeLimit, AOptions.FileSizeLimit};
            if (AOptions.FileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
            if (AOptions.Unprivileged && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(126);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
    }

    ~TProgramRun()
    {
        if (FPid > 0 && !FEnded) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
    }

    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    bool Started() const { return FPid > 0; }

    /// The id of the program's visible window titled ATitle, or "" when
    /// none shows in time.
    std::string WaitWindow(const std::string& ATitle, int ASeconds = 60)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(ASeconds);
        do {
            std::istringstream ids(RunCommand("xdotool search --onlyvisible --pid " + std::to_string(FPid) + " 2>/dev/null"));
            for (std::string id; std::getline(ids, id);)
                if (RunCommand("xdotool getwindowname " + id + " 2>/dev/null") == ATitle + "\n") return id;
            wxMilliSleep(100);
        } while (std::chrono::steady_clock::now() < end && !Ended());
        return std::string();
    }

    /// The main window, once shown.
    std::string MainWindow() { return WaitWindow("QUILLSUM 2.2"); }

    /// A message box of the program (its title is the program's name).
    std::string MessageBox(int ASeconds) { return WaitWindow("quillsum", ASeconds); }

    /// Answers a message box with Enter; true when it went away.
    bool Dismiss(const std::string& AWindow)
    {
        for (int i = 0; i < 50; ++i) {
            if (!IsVisible(AWindow)) return true;
            RunCommand("xdotool windowfocus --sync " + AWindow + " key Return 2>/dev/null");
            wxMilliSleep(100);
        }
        return !IsVisible(AWindow);
    }

    /// The result field, through "-> Clipboard" (design position 768, 45),
    /// which always puts a text there (an empty one for an empty field).
    std::optional<std::string> ResultText(const std::string& AWindow)
    {
        const std::string sentinel = "\x01not copied";
        SetClipboardText(sentinel);
        return Copied([&] { Click(AWindow, 800, 58); }, sentinel, 30);
    }

    /// Clicks "&Calc hash" (design position 166, 183).
    void CalcHash(const std::string& AWindow) { Click(AWindow, 190, 200); }

    /// The file field as it shows: focused by a click, all of it selected
    /// and copied with the keyboard. Call it after ResultText: an empty
    /// field copies nothing, so the clipboard keeps the result ("" then).
    std::string FileFieldText(const std::string& AWindow, const std::string& AResult)
    {
        const std::optional<std::string> text = Copied(
            [&] {
                RunCommand("xdotool windowfocus --sync " + AWindow + " 2>/dev/null");
                Click(AWindow, 300, 20);
                RunCommand("xdotool key ctrl+a ctrl+c 2>/dev/null");
            },
            AResult, 3);
        return text.value_or(AResult.empty() ? std::string() : "(nothing copied)");
    }

    /// Clicks "&Close" (design position 824, 192) until the program ends,
    /// with AAnswer each message box the closing shows is answered with
    /// Enter; true when it ended by itself with status 0.
    bool Close(const std::string& AWindow, bool AAnswer = false)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int tick = 0; !Ended() && std::chrono::steady_clock::now() < end; ++tick) {
            if (tick % 20 == 0) Click(AWindow, 840, 205);
            if (AAnswer && tick % 5 == 0)
                if (const std::string box = MessageBox(0); !box.empty()) Dismiss(box);
            wxMilliSleep(50);
        }
        return Ended() && WIFEXITED(FStatus) && WEXITSTATUS(FStatus) == 0;
    }

    bool Ended()
    {
        if (!FEnded && FPid > 0 && ::waitpid(FPid, &FStatus, WNOHANG) == FPid) FEnded = true;
        return FEnded;
    }

private:
    static bool IsVisible(const std::string& AWindow)
    {
        return RunCommand("xwininfo -id " + AWindow + " 2>/dev/null").find("IsViewable") != std::string::npos;
    }

    static void Click(const std::string& AWindow, int AX, int AY)
    {
        RunCommand("xdotool mousemove --window " + AWindow + " " + std::to_string(AX) + " " + std::to_string(AY) +
                   " click 1 2>/dev/null");
    }

    // Repeats AAction until the clipboard holds something else than
    // ABefore: an action that comes before the window takes input is lost.
    template <typename F>
    std::optional<std::string> Copied(F AAction, const std::string& ABefore, int ASeconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(ASeconds);
        while (std::chrono::steady_clock::now() < end && !Ended()) {
            AAction();
            for (int i = 0; i < 10; ++i) {
                Pump(1);
                const std::optional<std::string> text = ClipboardText();
                if (text && *text != ABefore) return text;
                wxMilliSleep(50);
            }
        }
        return std::nullopt;
    }

    pid_t FPid = -1;
    bool FEnded = false;
    int FStatus = 0;
};
