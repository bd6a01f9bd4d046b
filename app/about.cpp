/*
 * Builds the About dialog at fixed positions scaled with FromDIP and gives its two word-wrapped
 * labels their design texts. FormCreate then replaces those texts from the language file named by
 * LANG in quillsum.ini, "EN" when unset. SetWrapped is the one way both labels get text, so each
 * keeps its design width and grows only downwards. Ok ends a modal run or hides the dialog, so the
 * single object made at start-up can be shown again.
 */
#include "about.h"

#include "Actions.h"
#include "DialogSeam.h"
#include "IniFile.h"
#include "Settings.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>

TForm2* Form2 = nullptr;

namespace {
// Design sizes in DIPs, passed by both the constructor and FormCreate to SetWrapped, where the
// height is only a minimum.
constexpr int kLabel2Width = 290;
constexpr int kLabel2Height = 30;
constexpr int kLabel3Width = 260;
constexpr int kLabel3Height = 45;
} // namespace

std::string TForm2::DesignLabel2()
{
    return "\n.";
}

std::string TForm2::DesignLabel3()
{
    return std::string("successor product from Tarnwick\nBut donation are welcome.\n") + kMakerUrl;
}

TForm2::TForm2(wxWindow* AParent)
    : wxDialog(AParent, wxID_ANY, "About", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    SetName("Form2");
    Button1 = new wxButton(this, wxID_ANY, "&Ok", FromDIP(wxPoint(133, 184)), FromDIP(wxSize(75, 25)));
    Button1->SetName("Button1");
    Label1 = new wxStaticText(this, wxID_ANY, "Quillsum 2.x", FromDIP(wxPoint(56, 8)), FromDIP(wxSize(208, 15)));
    Label1->SetName("Label1");
    // Word-wrapped labels keep their width and grow downwards with the text.
    Label2 = new wxStaticText(this, wxID_ANY, wxEmptyString, FromDIP(wxPoint(32, 53)), FromDIP(wxSize(kLabel2Width, 30)));
    Label2->SetName("Label2");
    wxFont font = Label2->GetFont();
    // A height of 16 DIP pixels; a width of 0 leaves the width to the font.
    font.SetPixelSize(FromDIP(wxSize(0, 16)));
    Label2->SetFont(font);
    Label3 = new wxStaticText(this, wxID_ANY, wxEmptyString, FromDIP(wxPoint(24, 112)), FromDIP(wxSize(kLabel3Width, 45)));
    Label3->SetName("Label3");
    SetWrapped(Label2, DesignLabel2(), kLabel2Width, kLabel2Height);
    SetWrapped(Label3, DesignLabel3(), kLabel3Width, kLabel3Height);
    // Label1's text is taller than its design height with the theme's font.
    Label1->SetSize(FromDIP(wxSize(208, 0)).x, Label1->GetBestSize().y);

    SetClientSize(FromDIP(wxSize(374, 240)));
    Button1->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guarded([this] { Button1Click(); }); });
    Button1->SetDefault();
    Centre();
    // Runs last, when the labels already hold their design texts, so an exception from it still
    // leaves a complete dialog.
    Guarded([this] { FormCreate(); });
}

void TForm2::SetWrapped(wxStaticText* ALabel, const std::string& AText, int AWidth, int AHeight)
{
    const int width = FromDIP(AWidth);
    ALabel->SetLabelText(wxString::FromUTF8(AText));
    ALabel->Wrap(width);
    // A short text keeps the design height and a longer one sets it: at 100% scaling, Label3 with
    // a best height of 30 px gets 45 px, and with 70 px gets 70 px.
    ALabel->SetSize(width, std::max(ALabel->GetBestSize().y, FromDIP(AHeight)));
}

void TForm2::FormCreate()
{
    const std::string code = TIniFile(ExeDir() + "quillsum.ini").ReadString("HASH", "LANG", "EN");
    const TIniContents language = TIniFile(LanguageFile(code)).Load();
    // Formatting comes first: a bad text leaves both labels as designed.
    const std::string info2 = FormatInfo2(LanguageText(language, "ABOUT", "Info2", AboutInfo2Default()));
    SetWrapped(Label3, info2, kLabel3Width, kLabel3Height);
    SetWrapped(Label2, LanguageText(language, "ABOUT", "Info1", ""), kLabel2Width, kLabel2Height);
}

void TForm2::Button1Click()
{
    // Hidden rather than destroyed, so Form2 stays valid for the next showing.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
