#include "Unit1.h"

#include "about.h"
#include "Actions.h"
#include "AlgorithmList.h"
#include "DialogSeam.h"
#include "Formatting.h"
#include "Settings.h"
#include "Utf8Text.h"

#include "core/HlpStreams.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

using namespace HashLib;

TForm1* Form1 = nullptr;

namespace {

// The toolkit shows nothing for text that is not valid UTF-8 (a file name
// in another encoding): such bytes show as replacement characters.
wxString W(const std::string& AText)
{
    return wxString::FromUTF8(ValidUtf8(AText));
}

enum class TSizing {
    Fixed,   // design size; a button widens only when its caption needs it
    Caption, // sizes itself to its caption
};

struct TDesign {
    const char* Name;
    int Left, Top, Width, Height;
    TSizing Sizing;
};

// Positions and sizes in design pixels, scaled with the screen's density.
constexpr TDesign kDesign[] = {
    {"Label1", 27, 17, 23, 20, TSizing::Caption},
    {"Datei", 104, 8, 654, 32, TSizing::Fixed},
    {"Button1", 768, 9, 55, 25, TSizing::Fixed},
    {"Label2", 18, 53, 34, 20, TSizing::Caption},
    {"hashin", 104, 48, 656, 32, TSizing::Fixed},
    {"Button2", 166, 183, 79, 34, TSizing::Caption},
    {"ComboBox1", 16, 183, 144, 30, TSizing::Fixed},
    {"Button3", 768, 45, 97, 34, TSizing::Caption},
    {"Label3", 166, 161, 20, 20, TSizing::Caption},
    {"Label4", 16, 80, 34, 20, TSizing::Caption},
    {"hashout", 104, 72, 656, 32, TSizing::Fixed},
    {"Button4", 768, 72, 97, 34, TSizing::Caption},
    {"Button5", 60, 107, 75, 34, TSizing::Caption},
    {"Button6", 624, 192, 54, 34, TSizing::Caption},
    {"Button7", 824, 192, 50, 34, TSizing::Caption},
    {"Label5", 16, 144, 1, 1, TSizing::Caption},
    {"Button8", 264, 107, 79, 34, TSizing::Caption},
    {"ComboBox2", 624, 107, 100, 32, TSizing::Fixed},
    {"Label6", 8, 216, 144, 20, TSizing::Fixed},
    {"Button9", 368, 192, 120, 25, TSizing::Fixed},
};

constexpr int kClientWidth = 936;
constexpr int kClientHeight = 240;

const char* const kDesignLabel6 = "Translator: Quillsum";
// The toolkit matches patterns against whole names, letter case included:
// "*.*" would hide every name without a dot, and "*.exe" a SETUP.EXE.
const char* const kOpenFilter = "All files|*|Exe|*.[eE][xX][eE];*.[dD][lL][lL]|"
                                "Archiv|*.[zZ][iI][pP];*.7[zZ];*.[rR][aA][rR]";

} // namespace

TForm1::TForm1(const std::vector<std::string>& AArgs)
    : wxFrame(nullptr, wxID_ANY, "QUILLSUM 2.2", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      Args(AArgs)
{
    SetName("Form1");
    Panel = new wxPanel(this, wxID_ANY);
    CreateControls();
    const wxSize client = DesignClientSize();
    SetClientSize(client);
    // Fixed size: the window manager may not resize it.
    SetMinClientSize(client);
    SetMaxClientSize(client);
    ApplyLayout();
    BindHandlers();
    Centre();
    Guarded([this] { FormCreate(); });
}

wxSize TForm1::DesignClientSize() const
{
    return FromDIP(wxSize(kClientWidth, kClientHeight));
}

void TForm1::CreateControls()
{
    // Labels take no focus; the focusable controls follow in tab order.
    auto label = [this](const char* AName, const char* AText, long AStyle = 0) {
        auto* l = new wxStaticText(Panel, wxID_ANY, AText, wxDefaultPosition, wxDefaultSize, AStyle);
        l->SetName(AName);
        return l;
    };
    Label1 = label("Label1", "File");
    Label2 = label("Label2", "Hash");
    Label3 = label("Label3", ".....");
    Label4 = label("Label4", "Hash");
    Label5 = label("Label5", "");
    Label6 = label("Label6", kDesignLabel6, wxST_NO_AUTORESIZE);

    auto edit = [this](const char* AName, long AStyle) {
        auto* e = new wxTextCtrl(Panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, AStyle);
        e->SetName(AName);
        return e;
    };
    // A button of fixed design size asks for no more than its caption: the
    // toolkit's default minimum width would widen it beyond the design.
    auto button = [this](const char* AName, const char* ACaption) {
        long style = 0;
        for (const TDesign& d : kDesign)
            if (std::string(d.Name) == AName && d.Sizing == TSizing::Fixed) style = wxBU_EXACTFIT;
        auto* b = new wxButton(Panel, wxID_ANY, ACaption, wxDefaultPosition, wxDefaultSize, style);
        b->SetName(AName);
        return b;
    };

    Datei = edit("Datei", wxTE_READONLY);                     // 0
    Button1 = button("Button1", "&Open");                     // 1
    hashin = edit("hashin", 0);                               // 2
    Button2 = button("Button2", "&Calc hash");                // 3
    wxArrayString entries;
    for (const std::string& text : AlgorithmTexts())
        entries.Add(W(text));
    ComboBox1 = new wxChoice(Panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries); // 4
    ComboBox1->SetName("ComboBox1");
    ComboBox1->SetSelection(kDefaultAlgorithmIndex);
    Button3 = button("Button3", "-> Clipboard");              // 5
    hashout = edit("hashout", 0);                             // 6
    Button4 = button("Button4", "<- Clipboard");              // 7
    Button5 = button("Button5", "&Compare");                  // 8
    Button6 = button("Button6", "&About");                    // 9
    Button7 = button("Button7", "&Close");                    // 10
    Button8 = button("Button8", "&Virusscan");                // 11
    // An edit part that shows the code as stored, but only picking changes it.
    ComboBox2 = new wxComboBox(Panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxArrayString(), wxCB_DROPDOWN); // 12
    ComboBox2->SetName("ComboBox2");
    ComboBox2->SetEditable(false);
    Button9 = button("Button9", "-> Contextmenu");            // 13

    OpenDialog1 = new wxFileDialog(this, wxEmptyString, wxEmptyString, wxEmptyString, kOpenFilter,
                                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->SetFilterIndex(0);
}

void TForm1::ApplyLayout()
{
    struct TPlaced {
        wxWindow* Control;
        wxRect Rect;
    };
    std::vector<TPlaced> placed;
    for (const TDesign& d : kDesign) {
        wxWindow* w = wxWindow::FindWindowByName(d.Name, Panel);
        if (!w) continue;
        const wxPoint pos = FromDIP(wxPoint(d.Left, d.Top));
        wxSize size = FromDIP(wxSize(d.Width, d.Height));
        const wxSize best = w->GetBestSize();
        if (d.Sizing == TSizing::Caption) {
            size = best;
        } else if (dynamic_cast<wxButton*>(w)) {
            // A caption wider than the design is not cut off.
            size.x = std::max(size.x, best.x);
        }
        placed.push_back({w, wxRect(pos, size)});
    }
    // The theme's buttons and entries are taller than the design's rows are
    // apart (hashin/hashout and the two clipboard buttons are 24 and 27
    // pixels apart): a control ends where the one below it begins, and
    // keeps its design position.
    for (TPlaced& a : placed) {
        if (dynamic_cast<wxStaticText*>(a.Control)) continue;
        for (const TPlaced& b : placed) {
            if (&a == &b || b.Rect.y <= a.Rect.y) continue;
            const bool sideBySide = a.Rect.GetRight() < b.Rect.x || b.Rect.GetRight() < a.Rect.x;
            if (!sideBySide && a.Rect.GetBottom() >= b.Rect.y)
                a.Rect.height = b.Rect.y - a.Rect.y;
        }
    }
    for (const TPlaced& p : placed) {
        p.Control->SetSize(p.Rect);
    }
}

void TForm1::BindHandlers()
{
    auto onClick = [](wxButton* AButton, void (TForm1::*AHandler)(), TForm1* AForm) {
        AButton->Bind(wxEVT_BUTTON, [AForm, AHandler](wxCommandEvent&) { Guarded([&] { (AForm->*AHandler)(); }); });
    };
    onClick(Button1, &TForm1::Button1Click, this);
    onClick(Button2, &TForm1::Button2Click, this);
    onClick(Button3, &TForm1::Button3Click, this);
    onClick(Button4, &TForm1::Button4Click, this);
    onClick(Button5, &TForm1::Button5Click, this);
    onClick(Button6, &TForm1::Button6Click, this);
    onClick(Button7, &TForm1::Button7Click, this);
    onClick(Button8, &TForm1::Button8Click, this);
    onClick(Button9, &TForm1::Button9Click, this);
    ComboBox1->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Guarded([this] { ComboBox1Change(); }); });
    ComboBox2->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Guarded([this] { ComboBox2Change(); }); });
    Panel->Bind(wxEVT_PAINT, [this](wxPaintEvent& AEvent) {
        ++PaintCount;
        AEvent.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, &TForm1::OnCloseWindow, this);
}

void TForm1::FormCreate()
{
    if (Args.size() == 1) {
        SetFileField(Args[0]);
        const int64_t size = MeasureFile(FileText());
        Label5->SetLabelText(W(FileInfoCaption(FileText(), size)));
    }

    const TStartupSettings settings = ReadStartupSettings();
    if (IsSelectableIndex(settings.Select))
        ComboBox1->SetSelection(settings.Select);
    const std::string& code = settings.Lang;
    LangCode = LangCode5(code);

    LanguageNames.clear();
    ListLanguageFiles(LanguageFolder(), LanguageNames);
    wxArrayString items;
    int match = wxNOT_FOUND;
    for (const std::string& language : LanguageNames) {
        if (match == wxNOT_FOUND && SameTextAsciiFold(language, code))
            match = static_cast<int>(items.size());
        items.Add(W(language));
    }
    ComboBox2->Set(items);
    // Setting the edit text would take the selection away again, so a code
    // that names an item (A-Z without case) shows as that item.
    if (match != wxNOT_FOUND)
        ComboBox2->SetSelection(match);
    else
        ComboBox2->ChangeValue(W(code));

    if (!IsDesignLanguage(code))
        lang_main(code);

    if (Args.size() == 2) {
        ComboBox1->SetSelection(SelectEntryByText(ComboBox1->GetSelection(), Args[0]));
        SetFileField(Args[1]);
        Button2Click();
    }
}

void TForm1::FormClose()
{
    const wxPoint pos = GetPosition();
    WritePosition(pos.y, pos.x);
}

void TForm1::OnCloseWindow(wxCloseEvent&)
{
    // A position that cannot be stored does not keep the window open.
    Guarded([this] { FormClose(); });
    Destroy();
}

void TForm1::Button1Click()
{
    const std::optional<std::string> path = Dialogs().ChooseFile(*OpenDialog1);
    if (!path) return;
    SetFileField(*path);
    const std::string file = FileText();
    const int64_t size = MeasureFile(file);
    if (FileExists(file))
        Label5->SetLabelText(W(FileInfoCaption(file, size)));
}

void TForm1::Button2Click()
{
    CalcHashAction(*this);
}

void TForm1::Button3Click()
{
    const std::string text = TrimControl(hashin->GetValue().utf8_string());
    wxClipboardLocker locker;
    if (!locker) throw std::runtime_error("The clipboard cannot be opened");
    wxTheClipboard->SetData(new wxTextDataObject(W(text)));
}

void TForm1::Button4Click()
{
    hashout->Clear();
    hashout->Paste();
}

void TForm1::Button5Click()
{
    if (hashin->IsEmpty() || hashout->IsEmpty()) return;
    const std::string mismatch = lang_string(kHashErrorKey, kHashErrorDefault);
    const std::string match = lang_string(kHashOkKey, kHashOkDefault);
    const bool same = DigestsMatch(hashout->GetValue().utf8_string(), hashin->GetValue().utf8_string());
    Dialogs().ShowMessage(same ? match : mismatch);
}

void TForm1::Button6Click()
{
    if (Form2) Dialogs().ShowModal(*Form2);
}

void TForm1::Button7Click()
{
    Close();
}

void TForm1::Button8Click()
{
    const std::string text = hashin->GetValue().utf8_string();
    if (text.empty()) return;
    Dialogs().OpenUrl(VirusTotalUrl(text));
}

void TForm1::Button9Click()
{
    Dialogs().ShowMessage(kOnlyForWindows);
}

void TForm1::ComboBox1Change()
{
    const int index = ComboBox1->GetSelection();
    WriteSelect(index);
    Button8->Show(index == kDefaultAlgorithmIndex);
}

void TForm1::ComboBox2Change()
{
    WriteLang(ChosenLanguage(LanguageNames, ComboBox2->GetSelection(), ComboBox2->GetValue().utf8_string()));
    Dialogs().ShowMessage(lang_string(kRestartKey, kRestartDefault));
}

void TForm1::lang_main(const std::string& ACode)
{
    for (const auto& [control, caption] : LangMainCaptions(ACode)) {
        if (wxWindow* w = wxWindow::FindWindowByName(W(control), Panel))
            w->SetLabel(W(caption));
    }
    ApplyLayout();
}

std::string TForm1::lang_string(const std::string& AKey, const std::string& ADefault) const
{
    return LangString(LangCode, AKey, ADefault);
}

void TForm1::SetFileField(const std::string& APath)
{
    FilePath = APath;
    Datei->ChangeValue(W(APath));
}

std::string TForm1::FileText() const
{
    // The field shows the name as text; the file is opened by its bytes.
    const std::string shown = Datei->GetValue().utf8_string();
    return shown == ValidUtf8(FilePath) ? FilePath : shown;
}

int TForm1::SelectedIndex() const
{
    return ComboBox1->GetSelection();
}

void TForm1::SetResultText(const std::string& AText)
{
    hashin->ChangeValue(W(AText));
}

void TForm1::SetStatusCaption(const std::string& AText)
{
    Label3->SetLabelText(W(AText));
}

void TForm1::Repaint()
{
    Refresh();
    // The toolkit gives a control its new size in its next frame and until
    // then paints it at the old one: a longer status would show cut off for
    // as long as the computation blocks the window. So the frame is let
    // through first (paint and layout only; input waits).
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && IsShownOnScreen()) {
        const unsigned before = PaintCount;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (PaintCount == before && std::chrono::steady_clock::now() < end) {
            loop->YieldFor(wxEVT_CATEGORY_UI);
            if (PaintCount == before) wxMilliSleep(1);
        }
    }
    Update();
}
