/*
 * Tests the About box built on the GUI fixture: its size and control positions in DIP units, its
 * texts from the language file that the settings' LANG names, the defaults it falls back to, and
 * its modal run from the main window. CreateAbout calls Create first, since the box takes the main
 * form as its parent. The checks rely on the fixture's Errors and Modals lists to see reported
 * problems and shown dialogs.
 */
#include "GuiFixture.h"

#include "Actions.h"

namespace {

// Wrapping may break long lines; compare the words only.
std::string Words(const std::string& AText)
{
    // Blanks and line breaks are dropped: "a b\r\nc" becomes "abc", so a wrap at a different place
    // still compares equal.
    std::string s;
    for (char c : AText)
        if (c != ' ' && c != '\r' && c != '\n') s += c;
    return s;
}

} // namespace

class AboutTest : public GuiTest {
protected:
    TForm2* CreateAbout()
    {
        Create();
        Form2 = new TForm2(Form);
        return Form2;
    }
};

TEST_F(AboutTest, DesignWithoutLanguageFileShowsTheDefaults)
{
    TForm2* about = CreateAbout();
    EXPECT_TRUE(Errors.empty());
    EXPECT_FALSE(about->IsShown());
    EXPECT_EQ(Utf8(about->GetTitle()), "About");
    EXPECT_EQ(about->GetClientSize(), about->FromDIP(wxSize(374, 240)));
    EXPECT_FALSE(about->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(about->HasFlag(wxMINIMIZE_BOX));
    EXPECT_FALSE(about->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_EQ(Utf8(about->Button1->GetLabel()), "&Ok");
    EXPECT_EQ(about->Button1->GetPosition(), about->FromDIP(wxPoint(133, 184)));
    EXPECT_EQ(about->Button1->GetSize(), about->FromDIP(wxSize(75, 25)));
    EXPECT_EQ(Utf8(about->Label1->GetLabel()), "Quillsum 2.x");
    EXPECT_EQ(about->Label1->GetPosition(), about->FromDIP(wxPoint(56, 8)));
    EXPECT_EQ(about->Label2->GetPosition(), about->FromDIP(wxPoint(32, 53)));
    EXPECT_EQ(about->Label3->GetPosition(), about->FromDIP(wxPoint(24, 112)));
    EXPECT_EQ(about->Label2->GetSize().x, about->FromDIP(290));
    EXPECT_EQ(about->Label3->GetSize().x, about->FromDIP(260));
    EXPECT_EQ(Utf8(about->Label2->GetLabelText()), "");
    // The default Label3 text is FormatInfo2 applied to the default Info2.
    EXPECT_EQ(Words(Utf8(about->Label3->GetLabelText())), Words(FormatInfo2(AboutInfo2Default())));
    // The texts stay inside the box and clear of the button.
    EXPECT_LE(about->Label3->GetRect().GetBottom(), about->Button1->GetPosition().y);
    EXPECT_LE(about->Label2->GetRect().GetBottom(), about->Label3->GetPosition().y);
}

TEST_F(AboutTest, TextsComeFromTheStartLanguage)
{
    WriteFile(Settings(), "[HASH]\nLANG=xx\n");
    // The "%%" in Info2 shows as a single "%" on Label3, since the text goes through FormatInfo2
    // like the default.
    WriteFile(Dir / "lang" / "xx.ini", "[ABOUT]\nInfo1=Free of charge\nInfo2=plain text, 100%% sure\n");
    TForm2* about = CreateAbout();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Utf8(about->Label2->GetLabelText()), "Free of charge");
    EXPECT_EQ(Utf8(about->Label3->GetLabelText()), "plain text, 100% sure");
}

TEST_F(AboutTest, OverlongTextsGiveTheDefaults)
{
    WriteFile(Settings(), "[HASH]\nLANG=xx\n");
    // At 256 and 4096 characters both texts are too long, so Label2 stays empty and Label3 takes
    // the default.
    WriteFile(Dir / "lang" / "xx.ini",
              "[ABOUT]\nInfo1=" + std::string(256, 'i') + "\nInfo2=" + std::string(4096, 'j') + "\n");
    TForm2* about = CreateAbout();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Utf8(about->Label2->GetLabelText()), "");
    EXPECT_EQ(Words(Utf8(about->Label3->GetLabelText())), Words(FormatInfo2(AboutInfo2Default())));
}

TEST_F(AboutTest, HostileInfo2IsReportedAndTheDesignStays)
{
    WriteFile(Settings(), "[HASH]\nLANG=xx\n");
    // An Info2 full of conversions is reported as exactly one error, and both labels keep their
    // design texts, Info1 included.
    WriteFile(Dir / "lang" / "xx.ini", "[ABOUT]\nInfo1=never shown\nInfo2=%s%s%s%n%d\n");
    TForm2* about = CreateAbout();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Words(Utf8(about->Label2->GetLabelText())), Words(TForm2::DesignLabel2()));
    EXPECT_EQ(Words(Utf8(about->Label3->GetLabelText())), Words(TForm2::DesignLabel3()));
}

TEST_F(AboutTest, AboutButtonShowsTheBoxModallyAndOkEndsIt)
{
    TForm2* about = CreateAbout();
    // The real modal loop, ended by "&Ok" from inside it.
    ModalAnswer = [](wxDialog& ADialog) {
        auto* box = dynamic_cast<TForm2*>(&ADialog);
        ADialog.CallAfter([box] { Click(box->Button1); });
        return ADialog.ShowModal();
    };
    Click(Form->Button6);
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0], about);
    EXPECT_FALSE(about->IsShown());
    // A second click shows the same box again and adds a second entry to Modals, with no error.
    Click(Form->Button6);
    EXPECT_EQ(Modals.size(), 2u);
    EXPECT_TRUE(Errors.empty());
}
