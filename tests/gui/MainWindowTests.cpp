/*
 * Exercises the main hash window: each test builds the form with Create, sometimes after writing a
 * settings file, language files or command-line arguments. It then drives controls with Click,
 * Choose or ChangeValue and checks the controls along with the Errors, Messages and Urls the
 * fixture gathers. The kDesignRows table drives the layout checks in WindowHasItsDesign and in
 * ExpectNoOverlap. kTabOrder lists the keyboard-focusable names in the order the panel must hold
 * them. A test that builds the form more than once calls CloseForm between rounds, and one that
 * destroys the form itself sets Form to null afterwards.
 */
#include "GuiFixture.h"

#include "Actions.h"
#include "AlgorithmList.h"
#include "factory/HlpHashFactory.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/panel.h>

#include <fnmatch.h>

using namespace HashLib;

namespace {

// Each kind maps to one wx control class, and IsKind checks the class with dynamic_cast.
enum class TKind { Label, Edit, Button, Choice, Combo };
// Fixed means the control must keep its design size; Caption means its width must equal the
// toolkit's best width for its current label.
enum class TSizing { Fixed, Caption };

// Position and size are in device-independent pixels and are scaled with FromDIP before they are
// compared with the live control.
struct TDesignRow {
    const char* Name;
    TKind Kind;
    const char* Caption;
    int Left, Top, Width, Height;
    TSizing Sizing;
};

// The window's design: position, size and caption of each control.
const TDesignRow kDesignRows[] = {
    {"Label1", TKind::Label, "File", 27, 17, 23, 20, TSizing::Caption},
    {"Datei", TKind::Edit, "", 104, 8, 654, 32, TSizing::Fixed},
    {"Button1", TKind::Button, "&Open", 768, 9, 55, 25, TSizing::Fixed},
    {"Label2", TKind::Label, "Hash", 18, 53, 34, 20, TSizing::Caption},
    {"hashin", TKind::Edit, "", 104, 48, 656, 32, TSizing::Fixed},
    {"Button2", TKind::Button, "&Calc hash", 166, 183, 79, 34, TSizing::Caption},
    {"ComboBox1", TKind::Choice, "", 16, 183, 144, 30, TSizing::Fixed},
    {"Button3", TKind::Button, "-> Clipboard", 768, 45, 97, 34, TSizing::Caption},
    {"Label3", TKind::Label, ".....", 166, 161, 20, 20, TSizing::Caption},
    {"Label4", TKind::Label, "Hash", 16, 80, 34, 20, TSizing::Caption},
    {"hashout", TKind::Edit, "", 104, 72, 656, 32, TSizing::Fixed},
    {"Button4", TKind::Button, "<- Clipboard", 768, 72, 97, 34, TSizing::Caption},
    {"Button5", TKind::Button, "&Compare", 60, 107, 75, 34, TSizing::Caption},
    {"Button6", TKind::Button, "&About", 624, 192, 54, 34, TSizing::Caption},
    {"Button7", TKind::Button, "&Close", 824, 192, 50, 34, TSizing::Caption},
    {"Label5", TKind::Label, "", 16, 144, 1, 1, TSizing::Caption},
    {"Button8", TKind::Button, "&Virusscan", 264, 107, 79, 34, TSizing::Caption},
    {"ComboBox2", TKind::Combo, "", 624, 107, 100, 32, TSizing::Fixed},
    {"Label6", TKind::Label, "Translator: Quillsum", 8, 216, 144, 20, TSizing::Fixed},
    {"Button9", TKind::Button, "-> Contextmenu", 368, 192, 120, 25, TSizing::Fixed},
};

// Holds every design row except the six labels (20 rows minus 6 labels gives these 14 names),
// because static texts take no keyboard focus.
const char* const kTabOrder[] = {"Datei", "Button1", "hashin", "Button2", "ComboBox1", "Button3", "hashout",
                                 "Button4", "Button5", "Button6", "Button7", "Button8", "ComboBox2", "Button9"};

// Returns false for a null control, since dynamic_cast of null yields null, and for any enum value
// the switch does not cover.
bool IsKind(wxWindow* AControl, TKind AKind)
{
    switch (AKind) {
    case TKind::Label: return dynamic_cast<wxStaticText*>(AControl) != nullptr;
    case TKind::Edit: return dynamic_cast<wxTextCtrl*>(AControl) != nullptr;
    case TKind::Button: return dynamic_cast<wxButton*>(AControl) != nullptr;
    case TKind::Choice: return dynamic_cast<wxChoice*>(AControl) != nullptr;
    case TKind::Combo: return dynamic_cast<wxComboBox*>(AControl) != nullptr;
    }
    return false;
}

// Keeps the order of kDesignRows, and a name not found under the form becomes a null entry.
std::vector<wxWindow*> Controls(TForm1* AForm)
{
    std::vector<wxWindow*> all;
    for (const TDesignRow& row : kDesignRows)
        all.push_back(wxWindow::FindWindowByName(row.Name, AForm));
    return all;
}

// Compares each pair only once (j starts at i + 1), so 20 controls give 190 comparisons.
void ExpectNoOverlap(TForm1* AForm)
{
    const std::vector<wxWindow*> all = Controls(AForm);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // Hidden or zero-width controls take no space, so they are excluded from the pairwise
            // check.
            if (!all[i]->IsShown() || !all[j]->IsShown()) continue;
            if (all[i]->GetSize().x == 0 || all[j]->GetSize().x == 0) continue;
            EXPECT_FALSE(all[i]->GetRect().Intersects(all[j]->GetRect()))
                << Utf8(all[i]->GetName()) << " overlaps " << Utf8(all[j]->GetName());
        }
    // The client area starts at the origin because child positions are relative to it.
    const wxRect client(wxPoint(0, 0), AForm->GetClientSize());
    for (wxWindow* w : all) {
        // Any control with a positive width must lie fully inside the client area, even if it is
        // hidden.
        if (w->GetSize().x > 0) {
            EXPECT_TRUE(client.Contains(w->GetRect())) << Utf8(w->GetName()) << " is cut off by the window";
        }
    }
}

const char* const kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72"; // RFC 1321, A.5

} // namespace

TEST_F(GuiTest, WindowHasItsDesign)
{
    Create();
    EXPECT_EQ(Utf8(Form->GetTitle()), "QUILLSUM 2.2");
    // The client size is fixed in DIPs, so the expected pixel size scales with the display.
    EXPECT_EQ(Form->GetClientSize(), Form->FromDIP(wxSize(936, 240)));
    const long style = Form->GetWindowStyleFlag();
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_TRUE(style & wxMINIMIZE_BOX);
    EXPECT_TRUE(style & wxSYSTEM_MENU);
    // Equal minimum and maximum client sizes keep the window from being resized, even apart from
    // its missing resize border.
    EXPECT_EQ(Form->GetMinClientSize(), Form->GetMaxClientSize());

    for (const TDesignRow& row : kDesignRows) {
        SCOPED_TRACE(row.Name);
        wxWindow* w = wxWindow::FindWindowByName(row.Name, Form);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(IsKind(w, row.Kind));
        EXPECT_EQ(w->GetPosition(), Form->FromDIP(wxPoint(row.Left, row.Top)));
        const wxSize design = Form->FromDIP(wxSize(row.Width, row.Height));
        const wxSize size = w->GetSize();
        // Edits and choices have empty captions in the table, so only labels and buttons have
        // their text checked.
        if (row.Kind == TKind::Label || row.Kind == TKind::Button) {
            EXPECT_EQ(Utf8(w->GetLabel()), row.Caption);
        }
        if (row.Sizing == TSizing::Caption) {
            EXPECT_EQ(size.x, w->GetBestSize().x);
        } else if (row.Kind == TKind::Button || row.Kind == TKind::Label) {
            EXPECT_EQ(size, design); // not widened by the toolkit's minimum button width
        } else {
            EXPECT_EQ(size.x, design.x);
            // The toolkit may make edits and choice boxes shorter than their design height, but
            // never taller.
            EXPECT_LE(size.y, design.y);
        }
    }
    // Rows closer than the theme's heights: the upper control ends where
    // the lower one begins.
    EXPECT_EQ(Form->hashin->GetSize().y, Form->FromDIP(24));
    // Button3 starts at top 45 and Button4 at 72, so 72 - 45 = 27. hashin runs from 48 to
    // hashout's 72, giving the 24 checked above.
    EXPECT_EQ(Form->Button3->GetSize().y, Form->FromDIP(27));
    // hashout has no control directly below it, so it keeps its full design height of 32.
    EXPECT_EQ(Form->hashout->GetSize().y, Form->FromDIP(32));
    ExpectNoOverlap(Form);

    EXPECT_FALSE(Form->Datei->IsEditable());
    EXPECT_TRUE(Form->hashin->IsEditable());
    EXPECT_TRUE(Form->hashout->IsEditable());
    // The language box is read-only and stays empty when no language files exist.
    EXPECT_FALSE(Form->ComboBox2->IsEditable());
    EXPECT_EQ(Form->ComboBox2->GetCount(), 0u);
    EXPECT_TRUE(Form->Button8->IsShown());
    EXPECT_EQ(Form->GetLangCode(), "EN");

    EXPECT_EQ(Form->OpenDialog1->GetFilterIndex(), 0);
    EXPECT_TRUE(Form->OpenDialog1->HasFlag(wxFD_FILE_MUST_EXIST));
}

TEST_F(GuiTest, AlgorithmListHoldsTheEntriesWithMd5Selected)
{
    Create();
    // Checks that the list has exactly as many entries as AlgorithmTexts returns, in the same
    // order; index 10 is the default.
    ASSERT_EQ(Form->ComboBox1->GetCount(), 75u);
    const std::vector<std::string> texts = AlgorithmTexts();
    for (unsigned i = 0; i < 75; ++i)
        EXPECT_EQ(Utf8(Form->ComboBox1->GetString(i)), texts[i]) << i;
    EXPECT_EQ(Form->ComboBox1->GetSelection(), 10);
    EXPECT_EQ(Utf8(Form->ComboBox1->GetStringSelection()), "MD5");
    // The trailing blank is part of the entry's text; the command-line cases rely on it.
    EXPECT_EQ(Utf8(Form->ComboBox1->GetString(2)), "Blake2B 384 ");
}

TEST_F(GuiTest, TabOrderFollowsTheDesign)
{
    Create();
    wxWindow* panel = Form->Datei->GetParent();
    std::vector<std::string> order;
    // Follows the panel's child order, which the toolkit also uses for Tab navigation; labels drop
    // out because they refuse keyboard focus.
    for (wxWindow* child : panel->GetChildren())
        if (child->AcceptsFocusFromKeyboard()) order.push_back(Utf8(child->GetName()));
    EXPECT_EQ(order, std::vector<std::string>(std::begin(kTabOrder), std::end(kTabOrder)));
}

struct TCommandLineCase {
    const char* Entry;
    int Selected;
    bool Computes;
};

class CommandLineTest : public GuiTest, public ::testing::WithParamInterface<TCommandLineCase> {};

TEST_P(CommandLineTest, EntryAndFileSelectAndCompute)
{
    const TCommandLineCase& c = GetParam();
    const fs::path file = MakeFile("abc.txt", "abc");
    // The two arguments are an entry name and a file path; this form both selects the entry and
    // computes the hash at once.
    Create({c.Entry, file.string()});
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Form->ComboBox1->GetSelection(), c.Selected);
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), file.string());
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "");
    const std::string status = Utf8(Form->Label3->GetLabel());
    // rfind with position 0 tests only for the prefix, because the timing that follows varies.
    EXPECT_EQ(status.rfind("Calc time:  ", 0), 0u) << status;
    if (c.Selected == 10) {
        EXPECT_EQ(Utf8(Form->hashin->GetValue()), kAbcMd5);
    } else if (c.Selected < 0) {
        EXPECT_EQ(Utf8(Form->hashin->GetValue()), "");
        EXPECT_EQ(status, "Calc time:  0 ms");
    } else {
        // A 384-bit digest printed in hex is 48 bytes times 2 = 96 characters. An entry with no
        // factory gives an empty result instead.
        const bool available = THashFactory::Find(AlgorithmList()[c.Selected].CreateName) != nullptr;
        EXPECT_EQ(Utf8(Form->hashin->GetValue()).size(), available ? 96u : 0u);
    }
}

// The name is matched regardless of letter case but otherwise exactly, blanks included. So
// "Blake2B 384" falls on entry 48 and not on entry 2, and "SHA-2 256" matches nothing.
INSTANTIATE_TEST_SUITE_P(Entries, CommandLineTest,
                         ::testing::Values(TCommandLineCase{"md5", 10, true}, TCommandLineCase{"MD5", 10, true},
                                           // entry 2 has a trailing blank, entry 48 not
                                           TCommandLineCase{"Blake2B 384", 48, true},
                                           TCommandLineCase{"MD 5", -1, false},
                                           // entry 14 is "SHA-2 256 "
                                           TCommandLineCase{"SHA-2 256", -1, false}));

// Three arguments are ignored entirely: no path, no computation, the status stays at its design
// text and the default entry stays selected.
TEST_F(GuiTest, ThreeArgumentsTakeNothing)
{
    const fs::path file = MakeFile("abc.txt", "abc");
    Create({"md5", file.string(), "x"});
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), "");
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "");
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "");
    EXPECT_EQ(Utf8(Form->Label3->GetLabel()), ".....");
    EXPECT_EQ(Form->ComboBox1->GetSelection(), 10);
}

TEST_F(GuiTest, OneArgumentShowsFileInformationWithoutComputing)
{
    // 1536 bytes / 1024 = 1.50 KiB, as shown in the label; the blank in the name checks that the
    // name is not split.
    const fs::path file = MakeFile("data 1.bin", std::string(1536, 'x'));
    Create({file.string()});
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), file.string());
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "File: data 1.bin 1.50 KiB");
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "");
    EXPECT_EQ(Utf8(Form->Label3->GetLabel()), ".....");
    ExpectNoOverlap(Form);
}

// The settings ask for entry 12 and German captions, but the expected default selection, default
// caption and empty language box show that an unopenable argument stops the settings from being
// read.
TEST_F(GuiTest, UnopenableArgumentIsReportedAndSkipsTheSettings)
{
    WriteFile(Settings(), "[HASH]\nSelect=12\nLANG=de\n");
    WriteFile(Dir / "lang" / "de.ini", "[Program]\nHashok=ok\n");
    const std::string missing = (Dir / "no such file").string();
    Create({missing});
    ASSERT_EQ(Errors.size(), 1u);
    // The error text must name the path that failed.
    EXPECT_NE(Errors[0].find(missing), std::string::npos) << Errors[0];
    EXPECT_TRUE(Form->IsShown());
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), missing);
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "");
    EXPECT_EQ(Form->ComboBox1->GetSelection(), 10);
    EXPECT_EQ(Utf8(Form->Button2->GetLabel()), "&Calc hash");
    EXPECT_EQ(Form->ComboBox2->GetCount(), 0u);
}

TEST_F(GuiTest, CalcHashComputesTheSelectedEntry)
{
    Create();
    const fs::path file = MakeFile("abc.txt", "abc");
    // ChangeValue sets the text without sending a text-change event, so only the click reacts to
    // it.
    Form->Datei->ChangeValue(file.string());
    Click(Form->Button2);
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), kAbcMd5);
    EXPECT_EQ(Utf8(Form->Label3->GetLabel()).rfind("Calc time:  ", 0), 0u);

    // CRC32 of "123456789" (check value of CRC-32/ISO-HDLC).
    const fs::path digits = MakeFile("digits.txt", "123456789");
    Form->Datei->ChangeValue(digits.string());
    // Index 64 is the CRC32 entry, and its result is 8 hex characters.
    Form->ComboBox1->SetSelection(64);
    Click(Form->Button2);
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "cbf43926");

    // No file: the result is cleared, the status stays.
    Form->Label3->SetLabel("kept");
    Form->Datei->ChangeValue("");
    Click(Form->Button2);
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "");
    EXPECT_EQ(Utf8(Form->Label3->GetLabel()), "kept");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GuiTest, SettingsRestoreTheSelection)
{
    struct {
        const char* Select;
        int Expected;
    } cases[] = {{"-1", -1}, {"12", 12}, {"75", 10}, {"-2", 10}, {"x", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Select);
        WriteFile(Settings(), std::string("[HASH]\nSelect=") + c.Select + "\n");
        Create();
        EXPECT_EQ(Form->ComboBox1->GetSelection(), c.Expected);
        EXPECT_TRUE(Form->Button8->IsShown());
        // Closing between rounds makes each Create read the settings file again.
        CloseForm();
    }
}

// A language file without a MAIN section gives captions that differ from the design ones; the
// arrows and mnemonics on Button3 and Button4 differ too. The translator label reads "unknown".
TEST_F(GuiTest, LanguageFileWithoutMainGivesTheDefaultCaptions)
{
    WriteFile(Settings(), "[HASH]\nLANG=de\n");
    WriteFile(Dir / "lang" / "de.ini", "[Program]\nHashok=Hash OK\n");
    Create();
    EXPECT_EQ(Form->GetLangCode(), "de");
    EXPECT_EQ(Utf8(Form->Button1->GetLabel()), "&Open");
    EXPECT_EQ(Utf8(Form->Button2->GetLabel()), "C&alc hash");
    EXPECT_EQ(Utf8(Form->Button3->GetLabel()), "<- &Clipboard");
    EXPECT_EQ(Utf8(Form->Button4->GetLabel()), "-> C&lipboard");
    EXPECT_EQ(Utf8(Form->Button5->GetLabel()), "C&ompare");
    EXPECT_EQ(Utf8(Form->Button7->GetLabel()), "Clo&se");
    EXPECT_EQ(Utf8(Form->Button9->GetLabel()), " -> C&ontextmenu");
    EXPECT_EQ(Utf8(Form->Label6->GetLabel()), "unknown");
    ASSERT_EQ(Form->ComboBox2->GetCount(), 1u);
    // The language box lists one entry per file in the lang folder, named without its extension.
    EXPECT_EQ(Utf8(Form->ComboBox2->GetValue()), "de");
    ExpectNoOverlap(Form);
}

// Each value longer than 255 characters is treated as if its key were absent, so the caption or
// message falls back to its default.
TEST_F(GuiTest, OverlongLanguageValuesGiveTheDefaults)
{
    // 255 characters are taken; 256, or the 4,096 that made a button tens of
    // thousands of pixels wide, give the default as a missing key does.
    const std::string taken(255, 'o');
    WriteFile(Settings(), "[HASH]\nLANG=xx\n");
    WriteFile(Dir / "lang" / "xx.ini", "[MAIN]\nCalchash=" + std::string(4096, 'c') + "\nAbout=" +
                                           std::string(256, 'a') + "\nOpen=" + taken + "\n[Program]\nHashok=" +
                                           std::string(256, 'h') + "\nWARNINGhasherror=" + taken + "\n");
    Create();
    EXPECT_EQ(Utf8(Form->Button2->GetLabel()), "C&alc hash");
    // After the fallback the button is sized to its default caption, which keeps its width far
    // below 200 DIPs.
    EXPECT_EQ(Form->Button2->GetSize().x, Form->Button2->GetBestSize().x);
    EXPECT_LT(Form->Button2->GetSize().x, Form->FromDIP(200));
    EXPECT_EQ(Utf8(Form->Button6->GetLabel()), "&About");
    EXPECT_EQ(Utf8(Form->Button1->GetLabel()), taken);
    Form->hashin->ChangeValue("ab");
    Form->hashout->ChangeValue("ab");
    Click(Form->Button5);
    Form->hashout->ChangeValue("ac");
    Click(Form->Button5);
    // The first compare matches and shows the Hashok fallback "Hash OK"; the second fails and
    // shows the 255-character WARNINGhasherror text.
    EXPECT_EQ(Messages, (std::vector<std::string>{"Hash OK", taken}));
}

TEST_F(GuiTest, GermanLanguageFileTranslatesAndFits)
{
    WriteFile(Settings(), "[HASH]\nLANG=de\n");
    CopyRepoLanguage("de");
    CopyRepoLanguage("en");
    Create();
    EXPECT_EQ(Utf8(Form->Button1->GetLabel()), "&Öffnen");
    EXPECT_EQ(Utf8(Form->Label1->GetLabel()), "Datei");
    // In this language the two clipboard buttons share one caption.
    EXPECT_EQ(Utf8(Form->Button3->GetLabel()), Utf8(Form->Button4->GetLabel()));
    EXPECT_EQ(Form->Button2->GetSize().x, Form->Button2->GetBestSize().x);
    // The fixed ones keep their design size in this language too.
    EXPECT_EQ(Form->Button1->GetSize(), Form->FromDIP(wxSize(55, 25)));
    EXPECT_EQ(Form->Button9->GetSize(), Form->FromDIP(wxSize(120, 25)));
    EXPECT_EQ(Form->Label6->GetSize(), Form->FromDIP(wxSize(144, 20)));
    EXPECT_EQ(Utf8(Form->Label6->GetLabel()), "\xC3\x9C" "bersetzer: Quillsum");
    // Two files are copied, so two codes are listed and the saved one is shown.
    EXPECT_EQ(Form->ComboBox2->GetCount(), 2u);
    EXPECT_EQ(Utf8(Form->ComboBox2->GetValue()), "de");
    ExpectNoOverlap(Form);

    Form->hashin->ChangeValue("ab");
    Form->hashout->ChangeValue("AB");
    // The case difference between "ab" and "AB" does not count, so the first compare passes; "AC"
    // then fails.
    Click(Form->Button5);
    Form->hashout->ChangeValue("AC");
    Click(Form->Button5);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Hash OK", "WARNUNG Hash-Fehler"}));
}

TEST_F(GuiTest, EnglishCodeLeavesTheDesignButReadsMessages)
{
    // Both letter cases of the English code keep the design captions even though en.ini sets Open,
    // yet messages are still read from en.ini.
    for (const char* code : {"en", "EN"}) {
        SCOPED_TRACE(code);
        WriteFile(Settings(), std::string("[HASH]\nLANG=") + code + "\n");
        WriteFile(Dir / "lang" / "en.ini", "[MAIN]\nOpen=Never\n[Program]\nHashok=fine\n");
        // Messages accumulates across rounds, so each round starts empty.
        Messages.clear();
        Create();
        EXPECT_EQ(Utf8(Form->Button1->GetLabel()), "&Open");
        Form->hashin->ChangeValue("ab");
        Form->hashout->ChangeValue("ab");
        Click(Form->Button5);
        EXPECT_EQ(Messages, std::vector<std::string>{"fine"});
        CloseForm();
    }
}

// With a seven-letter code, captions come from the file named by the whole code, while GetLangCode
// keeps only the first five letters, and messages come from that five-letter file.
TEST_F(GuiTest, LongCodeTakesCaptionsFromTheWholeCodeAndMessagesFromFive)
{
    WriteFile(Settings(), "[HASH]\nLANG=abcdefg\n");
    WriteFile(Dir / "lang" / "abcdefg.ini", "[MAIN]\nOpen=Whole\n[Program]\nHashok=whole\n");
    WriteFile(Dir / "lang" / "abcde.ini", "[MAIN]\nOpen=Five\n[Program]\nHashok=five\n");
    Create();
    EXPECT_EQ(Form->GetLangCode(), "abcde");
    EXPECT_EQ(Utf8(Form->Button1->GetLabel()), "Whole");
    Form->hashin->ChangeValue("x");
    Form->hashout->ChangeValue("x");
    Click(Form->Button5);
    EXPECT_EQ(Messages, std::vector<std::string>{"five"});
}

struct TCompareCase {
    const char* Result;
    const char* Expected;
    // A null message means the compare must stay silent.
    const char* Message; // null: no message
};

class CompareTest : public GuiTest, public ::testing::WithParamInterface<TCompareCase> {};

TEST_P(CompareTest, ShowsTheVerdict)
{
    const TCompareCase& c = GetParam();
    Create();
    Form->hashin->ChangeValue(wxString::FromUTF8(c.Result));
    Form->hashout->ChangeValue(wxString::FromUTF8(c.Expected));
    Click(Form->Button5);
    if (c.Message) {
        EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
    } else {
        EXPECT_TRUE(Messages.empty());
    }
}

// Case is ignored for ASCII hex digits and outer blanks are trimmed, so the first pair matches. An
// empty side gives no message at all, while two single blanks still compare equal. Non-ASCII
// letters differing only in case do not match, and neither do texts of different length.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTest,
    ::testing::Values(TCompareCase{"900150983CD24FB0D6963F7D28E17F72", "900150983cd24fb0d6963f7d28e17f72 ", "Hash OK"},
                      TCompareCase{kAbcMd5, "", nullptr}, TCompareCase{"", kAbcMd5, nullptr},
                      TCompareCase{" ", " ", "Hash OK"},
                      TCompareCase{"\xc3\xa4" "b", "\xc3\x84" "b", "WARNING hash error"},
                      TCompareCase{"abc", "abcd", "WARNING hash error"}));

// Any language code with a file provides its own Hashok text.
TEST_F(GuiTest, CompareTakesHashokFromTheLanguageFile)
{
    WriteFile(Settings(), "[HASH]\nLANG=xx\n");
    WriteFile(Dir / "lang" / "xx.ini", "[Program]\nHashok=Gleich\n");
    Create();
    Form->hashin->ChangeValue("ab");
    Form->hashout->ChangeValue("AB");
    Click(Form->Button5);
    EXPECT_EQ(Messages, std::vector<std::string>{"Gleich"});
}

TEST_F(GuiTest, ClipboardCopyTrimsAndPasteReplaces)
{
    Create();
    // The surrounding blank, tab and newline must be trimmed before the text reaches the
    // clipboard.
    Form->hashin->ChangeValue(" \tabc123 \n");
    Click(Form->Button3);
    std::string copied;
    {
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        wxTextDataObject data;
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        copied = Utf8(data.GetText());
    }
    EXPECT_EQ(copied, "abc123");

    Form->hashout->ChangeValue("typed before");
    // The insertion point is set to show that pasting replaces the whole field rather than
    // inserting at the cursor.
    Form->hashout->SetInsertionPoint(3);
    Click(Form->Button4);
    // The pasted text shows up only after events are processed, so the test pumps until it
    // appears.
    EXPECT_TRUE(PumpUntil([&] { return Utf8(Form->hashout->GetValue()) == "abc123"; }))
        << Utf8(Form->hashout->GetValue());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GuiTest, PastedDigestWithInvisibleBlanksMatches)
{
    const fs::path file = MakeFile("abc.txt", "abc");
    // Upper-case MD5 on the command line computes the digest first, so each pasted value is
    // compared against a known result.
    Create({"MD5", file.string()});
    ASSERT_EQ(Utf8(Form->hashin->GetValue()), kAbcMd5);
    const std::string digest = kAbcMd5;
    struct {
        std::string Pasted;
        const char* Message;
    } const kCases[] = {
        {digest + "\xC2\xA0", "Hash OK"},                                    // no-break space from a web page
        {"\xE2\x80\x8B" + digest, "Hash OK"},                               // zero-width space
        {"\xEF\xBB\xBF" + digest + "\xE3\x80\x80", "Hash OK"}, // byte-order mark, ideographic space
        {digest.substr(0, 16) + "\xE2\x80\x8B" + digest.substr(16), "WARNING hash error"}, // inner ones count
    };
    // Invisible characters at either end are ignored when comparing, but one inside the digest
    // makes it differ.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(c.Pasted)));
        }
        Click(Form->Button4);
        // The field must hold the pasted text unchanged, so the trimming happens in the compare
        // and not in the paste.
        ASSERT_TRUE(PumpUntil([&] { return Utf8(Form->hashout->GetValue()) == c.Pasted; }))
            << Utf8(Form->hashout->GetValue());
        // Each case clears earlier messages so that only this compare's verdict is checked.
        Messages.clear();
        Click(Form->Button5);
        EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
    }
}

TEST_F(GuiTest, VirusscanOpensTheEncodedReportPage)
{
    Create();
    Click(Form->Button8);
    // An empty result opens no page.
    EXPECT_TRUE(Urls.empty());
    Form->hashin->ChangeValue("ab c/");
    Click(Form->Button8);
    ASSERT_EQ(Urls.size(), 1u);
    EXPECT_EQ(Urls[0], VirusTotalUrl("ab c/"));
    // The result is percent-encoded as one path segment: the blank becomes %20 and the slash
    // becomes %2F, so it cannot add a path level.
    EXPECT_NE(Urls[0].find("/latest-scan/ab%20c%2F"), std::string::npos) << Urls[0];
}

TEST_F(GuiTest, ContextmenuButtonAnswersOnlyForWindows)
{
    Create();
    Click(Form->Button9);
    EXPECT_EQ(Messages, std::vector<std::string>{"Only for Windows"});
}

TEST_F(GuiTest, OpenTakesTheChosenFile)
{
    Create();
    // Cancel changes nothing.
    NextFile.reset();
    Click(Form->Button1);
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), "");
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "");

    const fs::path file = MakeFile("one.bin", std::string(1024, 'a'));
    // A marker result shows that opening a file does not clear an earlier hash.
    Form->hashin->ChangeValue("old result");
    NextFile = file.string();
    Click(Form->Button1);
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), file.string());
    // 1024 bytes / 1024 = 1.00 KiB.
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "File: one.bin 1.00 KiB");
    EXPECT_EQ(Utf8(Form->hashin->GetValue()), "old result");

    // A vanished file: reported, the path is taken, the information kept.
    NextFile = (Dir / "gone.bin").string();
    Click(Form->Button1);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Utf8(Form->Datei->GetValue()), *NextFile);
    EXPECT_EQ(Utf8(Form->Label5->GetLabel()), "File: one.bin 1.00 KiB");
}

TEST_F(GuiTest, OpenDialogFiltersListEveryFileAndAnyCase)
{
    Create();
    std::string wildcard;
    int index = -1;
    // The hook records the dialog's filter and index, then cancels by returning an empty optional.
    Dialogs().ChooseFile = [&](wxFileDialog& ADialog) {
        wildcard = Utf8(ADialog.GetWildcard());
        index = ADialog.GetFilterIndex();
        return std::optional<std::string>();
    };
    Click(Form->Button1);
    EXPECT_EQ(index, 0);
    std::vector<std::string> parts;
    // Using <= in the loop keeps a final empty part, so N bars always give N + 1 parts; six parts
    // means three description/pattern pairs.
    for (size_t start = 0, bar; start <= wildcard.size(); start = bar + 1) {
        bar = std::min(wildcard.find('|', start), wildcard.size());
        parts.push_back(wildcard.substr(start, bar - start));
    }
    ASSERT_EQ(parts.size(), 6u) << wildcard;
    EXPECT_EQ(parts[0], "All files");
    EXPECT_EQ(parts[2], "Exe");
    EXPECT_EQ(parts[4], "Archiv");
    // The toolkit matches each name against a choice's ";"-separated
    // patterns with the glob grammar of fnmatch, letter case included.
    auto lists = [&](int AChoice, const char* AName) {
        const std::string& patterns = parts[2 * AChoice + 1];
        for (size_t start = 0, semi; start <= patterns.size(); start = semi + 1) {
            semi = std::min(patterns.find(';', start), patterns.size());
            // A flags value of 0 matches letter case exactly, so "SETUP.EXE" and "a.ZIP" are
            // listed only if the patterns themselves cover those cases.
            if (::fnmatch(patterns.substr(start, semi - start).c_str(), AName, 0) == 0) return true;
        }
        return false;
    };
    struct {
        const char* Name;
        bool All, Exe, Archiv;
    } const kCases[] = {
        {"README", true, false, false},     {"--", true, false, false},       {"md5sum", true, false, false},
        {"notes.txt", true, false, false},  {"setup.exe", true, true, false}, {"SETUP.EXE", true, true, false},
        {"Lib.Dll", true, true, false},     {"a.zip", true, false, true},     {"a.ZIP", true, false, true},
        {"b.7Z", true, false, true},        {"c.RaR", true, false, true},     {"exe", true, false, false},
        {"a.exe.bak", true, false, false},  {"a.zip.txt", true, false, false}, {"a.ZIPX", true, false, false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(lists(0, c.Name), c.All) << c.Name;
        EXPECT_EQ(lists(1, c.Name), c.Exe) << c.Name;
        EXPECT_EQ(lists(2, c.Name), c.Archiv) << c.Name;
    }
}

TEST_F(GuiTest, ChoosingAnEntryStoresItAndTogglesVirusscan)
{
    Create();
    Choose(Form->ComboBox1, 12);
    EXPECT_TRUE(Errors.empty());
    // With no settings file yet, the selection goes to the fallback file; a default of -5 tells a
    // missing key apart from any stored index.
    EXPECT_EQ(TIniFile(Fallback().string()).ReadInteger("HASH", "Select", -5), 12);
    // Choosing entry 12 hides the virus-scan button, and choosing 10 shows it again.
    EXPECT_FALSE(Form->Button8->IsShown());
    EXPECT_FALSE(fs::exists(Settings()));

    // Once a settings file exists, later choices are written there instead of to the fallback.
    WriteFile(Settings(), "[HASH]\n");
    Choose(Form->ComboBox1, 10);
    EXPECT_EQ(TIniFile(Settings().string()).ReadInteger("HASH", "Select", -5), 10);
    EXPECT_TRUE(Form->Button8->IsShown());
}

TEST_F(GuiTest, FailingSelectWriteIsReportedAndKeepsVirusscan)
{
    // A regular file sits where a folder would have to be created, so storing the choice fails, as
    // the single expected error confirms.
    WriteFile(Dir / "blocker", "a file where a folder should be");
    ::setenv("LOCALAPPDATA", (Dir / "blocker").c_str(), 1);
    Create();
    Choose(Form->ComboBox1, 12);
    EXPECT_EQ(Errors.size(), 1u);
    // After a failed store the virus-scan button keeps its earlier state.
    EXPECT_TRUE(Form->Button8->IsShown());
    EXPECT_TRUE(Form->IsShown());
}

TEST_F(GuiTest, ChoosingALanguageStoresItAndAsksForRestart)
{
    CopyRepoLanguage("de");
    WriteFile(Settings(), "[HASH]\nLANG=EN\n");
    Create();
    // Only the German file was copied, so the box lists that one code.
    ASSERT_EQ(Form->ComboBox2->GetCount(), 1u);
    Choose(Form->ComboBox2, 0);
    EXPECT_EQ(TIniFile(Settings().string()).ReadString("HASH", "LANG", ""), "de");
    EXPECT_EQ(Messages, std::vector<std::string>{"For changes, please restart"});
    // The new language is only stored; the captions change only after a restart.
    EXPECT_EQ(Utf8(Form->Button1->GetLabel()), "&Open");
}

TEST_F(GuiTest, ClosingStoresThePosition)
{
    Create();
    const wxPoint pos = Form->GetPosition();
    // The weak reference becomes null once the window is destroyed, which lets the test wait for
    // the close to finish.
    wxWeakRef<wxWindow> alive(Form);
    Click(Form->Button7);
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    // The form is gone, so the pointer is cleared and nothing later touches the destroyed window.
    Form = nullptr;
    EXPECT_TRUE(Errors.empty());
    const TIniFile ini(Settings().string());
    EXPECT_EQ(ini.ReadInteger("POSITION", "TOP", -12345), pos.y);
    EXPECT_EQ(ini.ReadInteger("POSITION", "left", -12345), pos.x);
    // The key is read as "left" and as "TOP", and the file text must contain the lower-case
    // "left=" as written.
    EXPECT_NE(ReadFile(Settings()).find("left="), std::string::npos);
}

TEST_F(GuiTest, FailingPositionWriteStillCloses)
{
    // A folder at the settings path makes writing the position fail.
    fs::create_directories(Settings()); // a folder where the file should be
    Create();
    wxWeakRef<wxWindow> alive(Form);
    Form->Close();
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    Form = nullptr;
    // The window closes anyway and the failure is reported once.
    EXPECT_EQ(Errors.size(), 1u);
}
