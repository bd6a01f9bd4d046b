// Language and settings files as users leave them: saved in another code
// page, with values that cannot be shown, with huge lines, with comments
// and repeated keys; and the language chooser's selection.
#include "GuiFixture.h"

#include "AlgorithmList.h"

namespace {

// The shipped German file holds only characters of Latin-1: its bytes as a
// Latin-1 editor would save them.
std::string Utf8ToLatin1(const std::string& AText)
{
    std::string out;
    for (size_t i = 0; i < AText.size(); ++i) {
        const auto c = static_cast<unsigned char>(AText[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < AText.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(AText[++i]) & 0x3F));
        } else {
            EXPECT_LT(c, 0x80) << "not a Latin-1 character";
            out += static_cast<char>(c);
        }
    }
    return out;
}

struct TWindowTexts {
    std::vector<std::string> Captions;
    std::vector<std::string> Messages; // Compare: match, mismatch
    std::string AboutInfo1, AboutInfo3;

    bool operator==(const TWindowTexts&) const = default;
};

} // namespace

class LanguageFileTest : public GuiTest {
protected:
    // Every translated caption, both Compare messages and the About texts.
    TWindowTexts Texts()
    {
        TWindowTexts t;
        for (wxWindow* w : {static_cast<wxWindow*>(Form->Button1), static_cast<wxWindow*>(Form->Button2),
                            static_cast<wxWindow*>(Form->Button3), static_cast<wxWindow*>(Form->Button4),
                            static_cast<wxWindow*>(Form->Button5), static_cast<wxWindow*>(Form->Button6),
                            static_cast<wxWindow*>(Form->Button7), static_cast<wxWindow*>(Form->Button8),
                            static_cast<wxWindow*>(Form->Button9), static_cast<wxWindow*>(Form->Label1),
                            static_cast<wxWindow*>(Form->Label2), static_cast<wxWindow*>(Form->Label4),
                            static_cast<wxWindow*>(Form->Label6)})
            t.Captions.push_back(Utf8(w->GetLabel()));
        Messages.clear();
        Form->hashin->ChangeValue("ab");
        Form->hashout->ChangeValue("AB");
        Click(Form->Button5);
        Form->hashout->ChangeValue("AC");
        Click(Form->Button5);
        t.Messages = Messages;
        Form2 = new TForm2(Form);
        t.AboutInfo1 = Utf8(Form2->Label2->GetLabelText());
        t.AboutInfo3 = Utf8(Form2->Label3->GetLabelText());
        return t;
    }

    TWindowTexts TextsWith(const std::string& ALanguageFile)
    {
        WriteFile(Settings(), "[HASH]\nLANG=de\n");
        WriteFile(Dir / "lang" / "de.ini", ALanguageFile);
        Create();
        TWindowTexts t = Texts();
        CloseForm();
        return t;
    }
};

TEST_F(LanguageFileTest, LatinOneFileShowsTheSameTextsAsUtf8)
{
    const std::string utf8 = ReadFile(fs::path(QUILLSUM_LANG_DIR) / "de.ini");
    const TWindowTexts expected = TextsWith(utf8);
    EXPECT_EQ(expected.Captions[0], "&\xC3\x96" "ffnen");
    EXPECT_EQ(expected.Messages, (std::vector<std::string>{"Hash OK", "WARNUNG Hash-Fehler"}));

    const std::string latin1 = Utf8ToLatin1(utf8);
    ASSERT_NE(latin1, utf8);
    EXPECT_EQ(TextsWith(latin1), expected);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(LanguageFileTest, ValuesThatCannotBeShownGiveTheDefaults)
{
    // Blank, accelerator-only and over-long values, one a 10 MiB line.
    const std::string huge(10u << 20, 'x'), tooLong(5000, 'y');
    const TWindowTexts t = TextsWith("[MAIN]\nOpen=\nCalchash=&\nCompare=  \t\nClose=" + huge + "\nFile=Datei\n"
                                     "[Program]\nHashok=\nWARNINGhasherror=" + tooLong + "\n"
                                     "[ABOUT]\nInfo1=" + tooLong + "\n");
    EXPECT_EQ(t.Captions[0], "&Open");
    EXPECT_EQ(t.Captions[1], "C&alc hash");
    EXPECT_EQ(t.Captions[4], "C&ompare");
    EXPECT_EQ(t.Captions[6], "Clo&se");
    EXPECT_EQ(t.Captions[9], "Datei");
    EXPECT_EQ(t.Messages, (std::vector<std::string>{"Hash OK", "WARNING hash error"}));
    EXPECT_EQ(t.AboutInfo1, "");
    for (const std::string& caption : t.Captions) EXPECT_FALSE(caption.empty());
}

TEST_F(GuiTest, ChooserSelectsTheItemOfTheCode)
{
    struct {
        const char* Code;
        const char* Selected; // null: nothing selected
    } const cases[] = {{"EN", "en"}, {"en", "en"}, {"De", "de"}, {"fr", nullptr}};
    CopyRepoLanguage("en");
    CopyRepoLanguage("de");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        WriteFile(Settings(), std::string("[HASH]\nLANG=") + c.Code + "\n");
        Create();
        const int selection = Form->ComboBox2->GetSelection();
        if (c.Selected) {
            ASSERT_NE(selection, wxNOT_FOUND);
            EXPECT_EQ(Utf8(Form->ComboBox2->GetString(static_cast<unsigned>(selection))), c.Selected);
            EXPECT_TRUE(SameTextAsciiFold(Utf8(Form->ComboBox2->GetValue()), c.Code));
        } else {
            EXPECT_EQ(selection, wxNOT_FOUND);
            EXPECT_EQ(Utf8(Form->ComboBox2->GetValue()), c.Code);
        }
        CloseForm();
    }
}

TEST_F(GuiTest, SettingsFileKeepsEveryLineItDoesNotChange)
{
    const std::string before = "; Quillsum settings\n"
                               "[HASH]\n"
                               "# chosen by hand\n"
                               "Select=12\n"
                               "Select=30\n"
                               "a line without equals sign\n"
                               "LANG=xx\n"
                               "LANG=de\n"
                               "\n"
                               "[Mine]\n"
                               "kept=yes\n";
    WriteFile(Settings(), before);
    Create();
    // The first copy of each key is the one read.
    EXPECT_EQ(Form->ComboBox1->GetSelection(), 12);
    EXPECT_EQ(Form->GetLangCode(), "xx");

    Choose(Form->ComboBox1, 14);
    std::string expected = before;
    expected.replace(expected.find("Select=12"), 9, "Select=14");
    EXPECT_EQ(ReadFile(Settings()), expected);

    CloseForm(); // the position goes into a section of its own
    const std::string after = ReadFile(Settings());
    EXPECT_EQ(after.rfind(expected, 0), 0u) << after;
    EXPECT_NE(after.find("\n\n[POSITION]\nTOP="), std::string::npos) << after;
    EXPECT_TRUE(Errors.empty());
}
