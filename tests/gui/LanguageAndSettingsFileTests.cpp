// Language and settings files as users leave them: saved in another code
// page or in UTF-16, with values that cannot be shown, with huge lines, with
// comments and repeated keys, linked or owned by another user; and the
// language chooser's selection.
#include "ProgramRun.h"

#include "../Recode.h"
#include "AlgorithmList.h"

#include <set>
#include <sys/stat.h>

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
    // One stray byte in a comment leaves the UTF-8 values as they are.
    EXPECT_EQ(TextsWith(utf8 + "; stray \xFF\n"), expected);
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(TextsWith(Recode("\xEF\xBB\xBF" + utf8, encoding)), expected);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(LanguageFileTest, WindowsOneTwoFiveTwoFileShowsItsQuotesAndEuro)
{
    const TWindowTexts t = TextsWith("[MAIN]\nCompare=\x84Vergleichen\x93\n[Program]\nHashok=Pr\xFC" "fsumme 5 \x80\n");
    EXPECT_EQ(t.Captions[4], "\xE2\x80\x9EVergleichen\xE2\x80\x9C");
    EXPECT_EQ(t.Messages[0], "Pr\xC3\xBC" "fsumme 5 \xE2\x82\xAC");
}

TEST_F(GuiTest, LanguageNameThatIsNotUtf8LoadsAfterARestart)
{
    WriteFile(Dir / "lang" / "d\xE9.ini", "[MAIN]\nOpen=&Ouvrir\n");
    CopyRepoLanguage("de");
    WriteFile(Settings(), "[HASH]\n");
    Create();
    const int item = Form->ComboBox2->FindString(wxString::FromUTF8("d\xEF\xBF\xBD"));
    ASSERT_NE(item, wxNOT_FOUND);
    Choose(Form->ComboBox2, item);
    EXPECT_EQ(Messages, std::vector<std::string>{"For changes, please restart"});
    EXPECT_EQ(ReadFile(Settings()), "[HASH]\nLANG=d\xE9\n");
    CloseForm();

    Create();
    EXPECT_EQ(Form->GetLangCode(), "d\xE9");
    EXPECT_EQ(Utf8(Form->Button1->GetLabel()), "&Ouvrir");
    EXPECT_EQ(Form->ComboBox2->GetSelection(), item);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GuiTest, Utf16SettingsFileStaysUtf16)
{
    CopyRepoLanguage("de");
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(encoding);
        const std::string before = "\xEF\xBB\xBF[HASH]\r\nSelect=12\r\nLANG=de\r\n";
        WriteFile(Settings(), Recode(before, encoding));
        Create();
        EXPECT_EQ(Form->ComboBox1->GetSelection(), 12);
        EXPECT_EQ(Utf8(Form->Button1->GetLabel()), "&\xC3\x96" "ffnen");
        Choose(Form->ComboBox1, 14);
        std::string expected = before;
        expected.replace(expected.find("Select=12"), 9, "Select=14");
        EXPECT_EQ(ReadFile(Settings()), Recode(expected, encoding));
        CloseForm(); // the position in UTF-16 too, after a blank line
        const std::string after = Recode(ReadFile(Settings()), "UTF-8", encoding);
        EXPECT_EQ(after.rfind(expected + "\r\n[POSITION]\r\nTOP=", 0), 0u) << after;
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GuiTest, SettingsSavesKeepTheFile)
{
    // A hard link, another user's file and a link to a file not there yet:
    // each keeps what it is, and the text goes where it points.
    const fs::path other = Dir / "second-name.ini";
    WriteFile(Settings(), "[HASH]\nSelect=12\n");
    fs::create_hard_link(Settings(), other);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(Settings().c_str(), 65534, 65534), 0);
    }
    Create();
    Choose(Form->ComboBox1, 3);
    CloseForm();
    EXPECT_EQ(ReadFile(other).rfind("[HASH]\nSelect=3\n\n[POSITION]\nTOP=", 0), 0u) << ReadFile(other);
    struct stat st {};
    ASSERT_EQ(::stat(Settings().c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    if (::geteuid() == 0) {
        EXPECT_EQ(st.st_uid, 65534u);
    }

    fs::remove(Settings());
    fs::create_symlink("elsewhere/settings.ini", Settings());
    Create();
    CloseForm();
    EXPECT_TRUE(fs::is_symlink(Settings()));
    EXPECT_EQ(ReadFile(Dir / "elsewhere" / "settings.ini").rfind("[POSITION]\nTOP=", 0), 0u);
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

// The built program in a folder of its own, as a user runs it.
class ProgramFileRunTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (const std::string why = TProbedCopy(Dir).Unusable(); !why.empty()) GTEST_SKIP() << why;
    }

    /// Starts the program in AFolder (its copy there), lets AInWindow act on
    /// its main window and closes it; the message boxes it showed.
    std::vector<std::string> RunIn(const fs::path& AFolder, const std::vector<std::string>& AArgs, bool AUnprivileged,
                                   const std::function<void(TProgramRun&, const std::string&, const fs::path&)>& AInWindow)
    {
        const TProbedCopy copy(Dir, AFolder);
        const fs::path log = Dir / "messages.log";
        fs::remove(log);
        TProgramRun run(copy.Exe, AArgs, copy.Env(log), TRunOptions{"", AUnprivileged});
        EXPECT_TRUE(run.Started());
        const std::string window = run.MainWindow();
        EXPECT_FALSE(window.empty()) << "the window did not show";
        if (window.empty()) return {};
        if (AInWindow) AInWindow(run, window, log);
        EXPECT_TRUE(run.Close(window));
        return LoggedMessages(log);
    }
};

TEST_F(ProgramFileRunTest, CompareMessagesDecodedPerValue)
{
    // The digest of "abc" pasted beside its result, then "&Compare": the
    // match message comes from de.ini, a UTF-8 file with a stray byte in a
    // comment, then one saved in Windows-1252, then one in UTF-16.
    const fs::path file = MakeFile("abc.txt", "abc");
    const std::string md5 = "900150983cd24fb0d6963f7d28e17f72"; // RFC 1321, A.5
    const std::string utf8 = "[Program]\nHashok=Pr\xC3\xBC" "fsumme \xE2\x80\x9EOK\xE2\x80\x9C 5 \xE2\x82\xAC\n";
    const std::string files[] = {
        "; stray \xFF\n" + utf8,
        Recode(utf8, "WINDOWS-1252"),
        Recode("\xEF\xBB\xBF" + utf8, "UTF-16LE"),
    };
    for (const std::string& de : files) {
        WriteFile(Settings(), "[HASH]\nLANG=de\n");
        WriteFile(Dir / "lang" / "de.ini", de);
        const auto compare = [&](TProgramRun& ARun, const std::string& AWindow, const fs::path& ALog) {
            SetClipboardText(md5);
            for (int turn = 0; turn < 20 && LoggedMessages(ALog).empty(); ++turn) {
                RunCommand("xdotool mousemove --window " + AWindow + " 800 88 click 1 2>/dev/null"); // paste
                for (int i = 0; i < 10; ++i) { Pump(1); wxMilliSleep(20); }
                RunCommand("xdotool mousemove --window " + AWindow + " 95 124 click 1 2>/dev/null"); // compare
                for (int i = 0; i < 20 && LoggedMessages(ALog).empty(); ++i) { Pump(1); wxMilliSleep(50); }
            }
            const std::string box = ARun.MessageBox(10);
            EXPECT_TRUE(!box.empty() && ARun.Dismiss(box));
        };
        EXPECT_EQ(RunIn(Dir, {"MD5", file.string()}, false, compare),
                  std::vector<std::string>{"Pr\xC3\xBC" "fsumme \xE2\x80\x9EOK\xE2\x80\x9C 5 \xE2\x82\xAC"});
    }
}

TEST_F(ProgramFileRunTest, PositionIsSavedInAWritableFileOfAFolderThatTakesNoNewFile)
{
    // Run as the user nobody, whose own quillsum.ini lies in a folder it
    // cannot write: closing the window stores the position in that file.
    const fs::path folder = Dir / "program";
    fs::create_directories(folder);
    const fs::path settings = folder / "quillsum.ini";
    WriteFile(settings, "[HASH]\nSelect=12\n");
    fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read | fs::perms::others_write);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(settings.c_str(), 65534, 65534), 0);
    }
    fs::permissions(Dir, fs::perms::all);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(RunIn(folder, {}, true, {}), std::vector<std::string>{});
    const std::string text = ReadFile(settings);
    EXPECT_EQ(text.rfind("[HASH]\nSelect=12\n\n[POSITION]\nTOP=", 0), 0u) << text;
    EXPECT_NE(text.find("\nleft="), std::string::npos) << text;
}

// Under a file-size limit below the new text, closing the window cannot
// store the position: the message says why, the settings file keeps its old
// text byte for byte, no file is left beside it, and the program ends as
// usual. On the road that replaces the file and on the one that rewrites it
// (a second link).
TEST_F(ProgramFileRunTest, SaveUnderAFileSizeLimitKeepsTheOldText)
{
    std::string old = "[HASH]\nSelect=12\n";
    while (old.size() < 4000) old += "; a comment line that makes the file larger than the message log\n";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "replaced");
        const fs::path folder = Dir / (linked ? "linked" : "own");
        fs::create_directories(folder);
        const fs::path settings = folder / "quillsum.ini";
        WriteFile(settings, old);
        if (linked) fs::create_hard_link(settings, Dir / "second.ini");
        const TProbedCopy copy(Dir, folder);
        const fs::path log = Dir / "messages.log";
        fs::remove(log);
        TRunOptions options;
        options.FileSizeLimit = old.size() + 4;
        TProgramRun run(copy.Exe, {}, copy.Env(log), options);
        ASSERT_TRUE(run.Started());
        const std::string window = run.MainWindow();
        ASSERT_FALSE(window.empty()) << "the window did not show";
        EXPECT_TRUE(run.Close(window, true));
        EXPECT_EQ(LoggedMessages(log),
                  std::vector<std::string>{"Cannot write settings file \"" + settings.string() + "\": File too large"});
        EXPECT_EQ(ReadFile(settings), old);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"quillsum", "quillsum.ini"}));
    }
}
