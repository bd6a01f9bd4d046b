/*
 * Shared helpers and a fixture for the window tests. The helpers run the toolkit's queued work,
 * send controls the same command events a user's action raises, and read and write files byte for
 * byte. GuiTest::SetUp gives each test a fresh temporary folder, makes it the program's executable
 * folder and LOCALAPPDATA, and routes every dialog of the seam into the fixture's vectors,
 * NextFile or ModalAnswer. Create builds, shows and publishes the main window; TearDown closes it
 * before deleting the folder, since closing writes the position into the settings file there.
 */
#pragma once
// A main window per test, in an executable folder of its own (with its own
// lang/ and quillsum.ini), and every dialog answered by the test.
#include "about.h"
#include "DialogSeam.h"
#include "IniFile.h"
#include "Settings.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

inline std::string Utf8(const wxString& AText) { return AText.utf8_string(); }

/// Lets the toolkit handle what is queued: paints, clipboard replies,
/// deferred deletions.
inline void Pump(int ARounds = 3)
{
    for (int i = 0; i < ARounds; ++i) {
        // YieldFor runs only while an event loop is active; main sets one, so native events such
        // as paints are handled here too.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

/// Pumps until ACondition holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& ACondition, int AMilliseconds = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
    // The condition is checked before each round, so one that already holds returns true without
    // pumping. A condition that never holds, such as a lambda returning false, pumps for the whole
    // span and then returns false.
    while (!ACondition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump(1);
        wxMilliSleep(5);
    }
    return true;
}

inline void WriteFile(const fs::path& APath, const std::string& AContent)
{
    fs::create_directories(APath.parent_path());
    // Binary mode writes bytes such as \r\n, UTF-16 or non-UTF-8 text exactly as given.
    std::ofstream out(APath, std::ios::binary);
    out << AContent;
}

inline std::string ReadFile(const fs::path& APath)
{
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A click as the user makes it: through the event binding.
inline void Click(wxButton* AButton)
{
    // HandleWindowEvent reaches the handlers bound to the button, so the program's own click code
    // runs.
    wxCommandEvent e(wxEVT_BUTTON, AButton->GetId());
    e.SetEventObject(AButton);
    AButton->HandleWindowEvent(e);
}

inline void Choose(wxChoice* AList, int AIndex)
{
    AList->SetSelection(AIndex);
    // SetSelection alone raises no event, so one is sent by hand with the index also in its
    // integer field.
    wxCommandEvent e(wxEVT_CHOICE, AList->GetId());
    e.SetEventObject(AList);
    e.SetInt(AIndex);
    AList->HandleWindowEvent(e);
}

inline void Choose(wxComboBox* ABox, int AIndex)
{
    ABox->SetSelection(AIndex);
    wxCommandEvent e(wxEVT_COMBOBOX, ABox->GetId());
    e.SetEventObject(ABox);
    e.SetInt(AIndex);
    ABox->HandleWindowEvent(e);
}

class GuiTest : public ::testing::Test {
protected:
    fs::path Dir;
    TForm1* Form = nullptr;
    std::vector<std::string> Messages;
    std::vector<std::string> Errors;
    std::vector<std::string> Urls;
    std::vector<wxDialog*> Modals;
    std::optional<std::string> NextFile;
    std::function<int(wxDialog&)> ModalAnswer;

    void SetUp() override
    {
        // The counter gives each test of the run its own folder and the process id keeps parallel
        // runs apart, e.g. quillsum-gui-4242-0, then quillsum-gui-4242-1.
        static std::atomic<int> counter{0};
        Dir = fs::temp_directory_path() /
              ("quillsum-gui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "lang");
        SetExeDirForTesting(Dir.string());
        ::setenv("LOCALAPPDATA", (Dir / "appdata").c_str(), 1);

        TDialogSeam& d = Dialogs();
        d.ShowMessage = [this](const std::string& s) { Messages.push_back(s); };
        d.ShowError = [this](const std::string& s) { Errors.push_back(s); };
        // NextFile is not reset after use, so every later Open gets the same answer.
        d.ChooseFile = [this](wxFileDialog&) { return NextFile; };
        d.OpenUrl = [this](const std::string& s) { Urls.push_back(s); };
        d.ShowModal = [this](wxDialog& ADialog) {
            Modals.push_back(&ADialog);
            // Without ModalAnswer each modal dialog is answered wxID_OK.
            return ModalAnswer ? ModalAnswer(ADialog) : wxID_OK;
        };
    }

    void TearDown() override
    {
        CloseForm();
        SetExeDirForTesting("");
        std::error_code ec;
        // The error_code form keeps a folder that cannot be removed from throwing out of TearDown.
        fs::remove_all(Dir, ec);
    }

    /// The window as the program creates it, shown.
    TForm1* Create(const std::vector<std::string>& AArgs = {})
    {
        Form = new TForm1(AArgs);
        // Form1 is the program's global pointer to the main window; it is kept in step here and
        // cleared in CloseForm.
        Form1 = Form;
        Form->Show();
        Pump();
        return Form;
    }

    /// Closes the window (FormClose runs) and waits until it is gone.
    void CloseForm()
    {
        if (!Form) return;
        // The weak reference turns null once the window is really destroyed; Close(true) closes it
        // even if the close event is vetoed, and Destroy is the fallback when 3 s of pumping do
        // not end it.
        wxWeakRef<wxWindow> alive(Form);
        Form->Close(true);
        PumpUntil([&] { return !alive; });
        if (alive) Form->Destroy();
        Pump();
        Form = nullptr;
        Form1 = nullptr;
        // Form2 is cleared as well, since an About window made with the form as parent goes with
        // it.
        Form2 = nullptr;
    }

    fs::path Settings() const { return Dir / "quillsum.ini"; }
    fs::path Fallback() const { return Dir / "appdata" / "quillsum" / "quillsum.ini"; }

    fs::path MakeFile(const std::string& AName, const std::string& AContent)
    {
        const fs::path p = Dir / "files" / AName;
        WriteFile(p, AContent);
        return p;
    }

    void CopyRepoLanguage(const std::string& ACode)
    {
        // Overwriting lets a test copy the same language again.
        fs::copy_file(fs::path(QUILLSUM_LANG_DIR) / (ACode + ".ini"), Dir / "lang" / (ACode + ".ini"),
                      fs::copy_options::overwrite_existing);
    }
};
