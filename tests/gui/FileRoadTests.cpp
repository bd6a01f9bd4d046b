// The window with files that are not plain files on disk, files picked in
// the real open dialog, and the status shown while a long computation
// blocks it.
#include "ProgramRun.h"

#include "../NonRegularFiles.h"
#include "CalcHash.h"

#include <cstdio>
#include <sstream>
#include <thread>

#include <wx/filedlg.h>

namespace {

std::string RefusedText(const std::string& APath, const char* AReason)
{
    return "Cannot open file \"" + APath + "\": " + AReason;
}

/// The screen's pixels in a rectangle, as raw RGB bytes (empty on failure).
std::string Grab(const wxRect& AScreenRect)
{
    char command[256];
    std::snprintf(command, sizeof command, "import -window root -crop %dx%d+%d+%d -depth 8 rgb:- 2>/dev/null",
                  AScreenRect.width, AScreenRect.height, AScreenRect.x, AScreenRect.y);
    std::string out;
    if (FILE* p = ::popen(command, "r")) {
        char buf[4096];
        while (const size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

} // namespace

TEST_F(GuiTest, PipeOrDeviceIsReportedAndTheWindowStaysUsable)
{
    const fs::path fifo = Dir / "files" / "fifo";
    fs::create_directories(fifo.parent_path());
    ASSERT_TRUE(MakeFifo(fifo.string()));
    const TPipeRescue rescue(fifo.string());
    struct {
        std::string Path;
        int Entry;
        const char* Reason;
    } const cases[] = {
        {fifo.string(), 10, "not a regular file (a pipe)"},
        {fifo.string(), 64, "not a regular file (a pipe)"},
        {"/dev/zero", 64, "not a regular file (a character device)"},
        {"/dev/zero", 10, "not a regular file (a character device)"},
        {"/dev/urandom", 12, "not a regular file (a character device)"},
    };
    Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path + " entry " + std::to_string(c.Entry));
        Errors.clear();
        // "&Open" takes the path and reports what it cannot measure.
        Form->Label5->SetLabel("kept");
        NextFile = c.Path;
        Click(Form->Button1);
        EXPECT_EQ(Errors, std::vector<std::string>{RefusedText(c.Path, c.Reason)});
        EXPECT_EQ(Utf8(Form->Datei->GetValue()), c.Path);
        EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "kept");
        // "&Calc hash" reports it instead of waiting, spinning or showing a digest.
        Errors.clear();
        Form->ComboBox1->SetSelection(c.Entry);
        Form->hashin->ChangeValue("old");
        Click(Form->Button2);
        EXPECT_EQ(Errors, std::vector<std::string>{RefusedText(c.Path, c.Reason)});
        EXPECT_EQ(Utf8(Form->hashin->GetValue()), "");
        EXPECT_EQ(Utf8(Form->Label3->GetLabel()), "Please wait...");
    }
    // Still usable: a plain file is hashed.
    Errors.clear();
    Form->Datei->ChangeValue(MakeFile("abc.txt", "abc").string());
    Form->ComboBox1->SetSelection(10);
    Click(Form->Button2);
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "900150983cd24fb0d6963f7d28e17f72"); // RFC 1321, A.5
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GuiTest, PipeAsTheOneArgumentIsReported)
{
    const fs::path fifo = Dir / "fifo";
    ASSERT_TRUE(MakeFifo(fifo.string()));
    const TPipeRescue rescue(fifo.string());
    Create({fifo.string()});
    EXPECT_EQ(Errors, std::vector<std::string>{RefusedText(fifo.string(), "not a regular file (a pipe)")});
    EXPECT_TRUE(Form->IsShown());
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), fifo.string());
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "");
}

TEST_F(GuiTest, PleaseWaitIsWholeOnScreenWhileTheDigestIsComputed)
{
    Create();
    wxStaticText* status = Form->Label3;
    const auto settle = [] { PumpUntil([] { return false; }, 300); };
    settle();
    // How the whole text looks once the toolkit has laid it out.
    Form->SetStatusCaption("Please wait...");
    settle();
    const wxRect rect(status->GetScreenPosition(), wxSize(status->GetBestSize().x + 8, status->GetSize().y));
    const std::string whole = Grab(rect);
    ASSERT_FALSE(whole.empty()) << "the screen cannot be read";
    Form->SetStatusCaption(".....");
    settle();
    ASSERT_NE(Grab(rect), whole);

    // A file that keeps MD5 busy for about two seconds: sparse, so that it
    // takes no room on the disk.
    const auto sparse = [&](const char* AName, uint64_t ASize) {
        const fs::path p = MakeFile(AName, "");
        fs::resize_file(p, ASize);
        return p;
    };
    const fs::path sample = sparse("sample.bin", 64u << 20);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_FALSE(ComputeEntryText(10, sample.string()).empty());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double factor = std::clamp(2.0 / std::max(seconds, 1e-3), 2.0, 256.0);
    const fs::path big = sparse("big.bin", static_cast<uint64_t>(factor * (64u << 20)));
    Form->Datei->ChangeValue(big.string());
    Form->ComboBox1->SetSelection(10);

    // The screen is read from another thread while the window is blocked.
    std::atomic<bool> done{false};
    std::vector<std::string> during;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        while (!done) {
            std::string pixels = Grab(rect);
            if (!done) during.push_back(std::move(pixels));
        }
    });
    Click(Form->Button2);
    done = true;
    reader.join();
    EXPECT_EQ(Utf8(Form->Label3->GetLabel()).rfind("Calc time:  ", 0), 0u);
    ASSERT_FALSE(during.empty()) << "the computation ended too soon to look at the screen";
    for (const std::string& pixels : during) EXPECT_TRUE(pixels == whole) << "the status is not shown whole";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GuiTest, NameThatIsNotUtf8IsShownReplacedAndOpenedByItsBytes)
{
    const fs::path bad = MakeFile("bad\xFFname.txt", "abc");
    const std::string shown = (Dir / "files").string() + "/bad\xEF\xBF\xBDname.txt";
    Create({bad.string()});
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), shown);
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "File: bad\xEF\xBF\xBDname.txt 3.00 B");
    EXPECT_EQ(Form->FileText(), bad.string());
    Click(Form->Button2);
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "900150983cd24fb0d6963f7d28e17f72"); // RFC 1321, A.5
    // A name typed or set over it is taken as it then stands.
    Form->Datei->ChangeValue("elsewhere");
    EXPECT_EQ(Form->FileText(), "elsewhere");
    CloseForm();

    // Chosen with "&Open": the same.
    Create();
    NextFile = bad.string();
    Click(Form->Button1);
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), shown);
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "File: bad\xEF\xBF\xBDname.txt 3.00 B");
    Click(Form->Button2);
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(Errors.empty());
}

namespace {

/// "&Open" through the real dialog, shown on AFolder with filter AFilter:
/// a second thread plays the user, who focuses the dialog and presses Return
/// (its list takes the focus with the first file under the cursor), then
/// Escape once ASeconds have passed without a pick.
void OpenWithRealDialog(TForm1* AForm, const fs::path& AFolder, int AFilter, int ASeconds)
{
    const TDialogSeam test = Dialogs();
    ResetDialogs();
    const auto real = Dialogs().ChooseFile;
    Dialogs() = test;
    Dialogs().ChooseFile = [&](wxFileDialog& ADialog) {
        ADialog.SetDirectory(AFolder.string());
        ADialog.SetFilterIndex(AFilter);
        std::atomic<bool> done{false};
        std::thread user([&] {
            const std::string pid = std::to_string(::getpid());
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(ASeconds);
            const char* key = "Return";
            while (!done) {
                if (std::chrono::steady_clock::now() > end) key = "Escape";
                std::istringstream ids(RunCommand("xdotool search --onlyvisible --pid " + pid + " 2>/dev/null"));
                for (std::string id; std::getline(ids, id);) {
                    if (RunCommand("xdotool getwindowname " + id + " 2>/dev/null") != "QUILLSUM 2.2\n")
                        RunCommand("xdotool windowfocus --sync " + id + " key " + key + " 2>/dev/null");
                }
                wxMilliSleep(300);
            }
        });
        const std::optional<std::string> path = real(ADialog);
        done = true;
        user.join();
        return path;
    };
    Click(AForm->Button1);
    Dialogs().ChooseFile = test.ChooseFile;
}

} // namespace

TEST_F(GuiTest, RealOpenDialogListsFilesWithoutDotAndAnyCase)
{
    Create();
    struct {
        const char* Name;
        int Filter;
        bool Listed;
    } const kCases[] = {
        {"README", 0, true}, {"SETUP.EXE", 1, true}, {"a.ZIP", 2, true},
        {"notes.txt", 1, false}, // the choices still filter
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const std::string before = Utf8(Form->Datei->GetValue());
        const fs::path file = MakeFile(std::string(c.Name) + "/" + c.Name, "abc");
        OpenWithRealDialog(Form, file.parent_path(), c.Filter, c.Listed ? 30 : 3);
        EXPECT_EQ(Utf8(Form->Datei->GetValue()), c.Listed ? file.string() : before);
        if (c.Listed) {
            EXPECT_EQ(Utf8(Form->Label5->GetLabel()), std::string("File: ") + c.Name + " 3.00 B");
        }
    }
    EXPECT_TRUE(Errors.empty());
}
