/*
 * Checks the settings and language layer against real files in two temporary folders, one standing
 * for the executable's folder and one for LOCALAPPDATA. The SettingsTest fixture points both
 * settings lookups at these folders before each test and puts them back after, so every ini file a
 * test writes or reads stays inside them. Tests write ini and lang files with WriteFileBytes, call
 * the settings functions, and check which file each kind of write lands in, how stored values are
 * read back, and how language text is looked up or falls back to a default.
 */
#include "AppTestSupport.h"
#include "IniFile.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {
// Builds text whose byte count differs from its character count, e.g. Repeat("\xC3\xA4", 255) is
// 510 bytes but 255 characters.
std::string Repeat(const std::string& APiece, size_t ATimes)
{
    std::string out;
    for (size_t i = 0; i < ATimes; ++i) out += APiece;
    return out;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the value and whether the variable existed are kept, so TearDown can tell "unset"
        // apart from "set".
        const char* old = std::getenv("LOCALAPPDATA");
        FHadLocal = old != nullptr;
        if (old) FOldLocal = old;
        // The executable folder override must be in place before any settings call; ExeDir then
        // answers FExe's path plus "/".
        SetExeDirForTesting(FExe.Path());
        ::setenv("LOCALAPPDATA", FLocal.Path().c_str(), 1);
    }
    void TearDown() override
    {
        // An empty override brings back the real executable folder, as the last test relies on.
        SetExeDirForTesting("");
        if (FHadLocal)
            ::setenv("LOCALAPPDATA", FOldLocal.c_str(), 1);
        else
            ::unsetenv("LOCALAPPDATA");
    }
    std::string ExeFile(const std::string& AName) const { return FExe.File(AName); }
    // The per-user fallback file: LOCALAPPDATA followed by /quillsum/quillsum.ini.
    std::string LocalFile() const { return FLocal.Path() + "/quillsum/quillsum.ini"; }
    void MakeLang(const std::string& AName, const std::string& AText) const
    {
        // The lang folder is made on first use; create_directories does nothing when it already
        // exists.
        std::filesystem::create_directories(FExe.File("lang"));
        WriteFileBytes(FExe.File("lang/" + AName), AText);
    }

    // Fixture members, so each TEST_F gets its own pair of folders.
    TTempDir FExe, FLocal;
    bool FHadLocal = false;
    std::string FOldLocal;
};
} // namespace

TEST_F(SettingsTest, Places)
{
    EXPECT_EQ(ExeDir(), FExe.Path() + "/");
    // With no ini beside the executable, create finds none, changes go to the LOCALAPPDATA file
    // and closing writes beside the executable.
    EXPECT_EQ(SettingsFileForCreate(), "");
    EXPECT_EQ(SettingsFileForChange(), LocalFile());
    EXPECT_EQ(SettingsFileForClose(), ExeFile("quillsum.ini"));
    EXPECT_EQ(LanguageFolder(), FExe.Path() + "/lang/");
    EXPECT_EQ(LanguageFile("DE"), FExe.Path() + "/lang/de.ini");
    // Only ASCII A-Z are lowered; the UTF-8 bytes of the non-ASCII letter are kept as they are.
    EXPECT_EQ(LanguageFile("Pt-BR\xC3\x84"), FExe.Path() + "/lang/pt-br\xC3\x84.ini"); // only A-Z lowered

    WriteFileBytes(ExeFile("quillsum.ini"), "");
    // Once an ini exists beside the executable, create and change both pick it.
    EXPECT_EQ(SettingsFileForCreate(), ExeFile("quillsum.ini"));
    EXPECT_EQ(SettingsFileForChange(), ExeFile("quillsum.ini"));

    ::unsetenv("LOCALAPPDATA");
    std::filesystem::remove(ExeFile("quillsum.ini"));
    // With LOCALAPPDATA unset, the change path is the fixed suffix after an empty value.
    EXPECT_EQ(SettingsFileForChange(), "/quillsum/quillsum.ini");
    EXPECT_EQ(GetEnvValue("LOCALAPPDATA"), "");
}

TEST_F(SettingsTest, StartupDefaultsAndStoredValues)
{
    TStartupSettings s = ReadStartupSettings();
    EXPECT_EQ(s.Select, 10);
    EXPECT_EQ(s.Lang, "EN");

    WriteFileBytes(ExeFile("quillsum.ini"), "[HASH]\nSelect=oops\nLANG=deutsch\n");
    s = ReadStartupSettings();
    // "oops" is not a number, so the default 10 stays; LANG is taken as written and LangCode5
    // keeps its first five characters, "deutsch" giving "deuts".
    EXPECT_EQ(s.Select, 10);
    EXPECT_EQ(s.Lang, "deutsch");
    EXPECT_EQ(LangCode5(s.Lang), "deuts");

    WriteFileBytes(ExeFile("quillsum.ini"), "[HASH]\nSelect=-1\n");
    // -1 is stored and read back, as it is a selectable index.
    EXPECT_EQ(ReadStartupSettings().Select, -1);

    // The fallback file is written but never read at start-up.
    WriteFileBytes(ExeFile("quillsum.ini"), "");
    std::filesystem::remove(ExeFile("quillsum.ini"));
    WriteSelect(20);
    EXPECT_EQ(TIniFile(LocalFile()).ReadInteger("HASH", "Select", 0), 20);
    // Start-up reads only the executable's file, so the 20 written to the fallback file is not
    // seen and the default 10 comes back.
    EXPECT_EQ(ReadStartupSettings().Select, 10);
}

TEST_F(SettingsTest, SelectableIndexes)
{
    // Accepted indexes run from -1 through 74; 75 and -2 fall just outside.
    EXPECT_TRUE(IsSelectableIndex(-1));
    EXPECT_TRUE(IsSelectableIndex(0));
    EXPECT_TRUE(IsSelectableIndex(74));
    EXPECT_FALSE(IsSelectableIndex(75));
    EXPECT_FALSE(IsSelectableIndex(-2));
}

TEST_F(SettingsTest, WritesGoToTheirPlaces)
{
    // Without an ini beside the executable, WriteLang goes to the LOCALAPPDATA file and creates
    // none beside the executable.
    WriteLang("DE");
    EXPECT_EQ(TIniFile(LocalFile()).ReadString("HASH", "LANG", ""), "DE");
    EXPECT_FALSE(std::filesystem::exists(ExeFile("quillsum.ini")));

    WritePosition(100, 200);
    const std::string text = ReadFileBytes(ExeFile("quillsum.ini"));
    EXPECT_NE(text.find("[POSITION]"), std::string::npos);
    EXPECT_NE(text.find("TOP=100"), std::string::npos);
    // Key case is written as checked here: TOP in capitals, left in lower case.
    EXPECT_NE(text.find("left=200"), std::string::npos);

    // From now on the change handlers write beside the executable.
    WriteSelect(12);
    // Select now lands beside the executable, so the LOCALAPPDATA file has no Select and -99 comes
    // back.
    EXPECT_EQ(ReadStartupSettings().Select, 12);
    EXPECT_EQ(TIniFile(LocalFile()).ReadInteger("HASH", "Select", -99), -99);
}

TEST_F(SettingsTest, FailedWriteThrows)
{
    // LOCALAPPDATA below a regular file: no folder can be made there.
    WriteFileBytes(FLocal.File("file"), "x");
    ::setenv("LOCALAPPDATA", FLocal.File("file").c_str(), 1);
    // With no ini beside the executable both writes target LOCALAPPDATA and fail there.
    EXPECT_THROW(WriteSelect(3), EIniFileError);
    EXPECT_THROW(WriteLang("DE"), EIniFileError);
}

TEST_F(SettingsTest, ListLanguageFiles)
{
    MakeLang("DE.ini", "");
    MakeLang("fr.ini", "");
    MakeLang("readme.txt", "");
    MakeLang("UPPER.INI", ""); // the pattern is case-sensitive, like the file system
    MakeLang(".hidden.ini", "");
    std::filesystem::create_directory(ExeFile("lang/plain.ini"));
    std::filesystem::create_directory(ExeFile("lang/.hiddendir.ini"));
    std::filesystem::create_symlink(ExeFile("lang/fr.ini"), ExeFile("lang/link.ini"));
    // rodir is made, and therefore expected, only when the test is not running as root.
    bool readOnlyDir = false;
    if (!RunningAsRoot()) {
        std::filesystem::create_directory(ExeFile("lang/rodir.ini"));
        ::chmod(ExeFile("lang/rodir.ini").c_str(), 0555);
        readOnlyDir = true;
    }

    // Pre-filled to show that entries are appended to what is already there.
    std::vector<std::string> list{"existing"};
    ListLanguageFiles(LanguageFolder(), list);
    // Only the appended part is sorted, since readdir gives no fixed order.
    std::vector<std::string> sorted(list.begin() + 1, list.end());
    std::sort(sorted.begin(), sorted.end());
    // Entries ending in ".ini" are listed with the extension cut, including hidden ones, folders
    // and links; readme.txt and UPPER.INI are left out.
    std::vector<std::string> expected{".hidden", ".hiddendir", "DE", "fr", "link"};
    if (readOnlyDir) expected.push_back("rodir");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list.front(), "existing"); // appended, nothing cleared
    EXPECT_EQ(sorted, expected);

    // The order is the file system's, as readdir gives it.
    std::vector<std::string> again;
    ListLanguageFiles(LanguageFolder(), again);
    EXPECT_EQ(again, std::vector<std::string>(list.begin() + 1, list.end()));

    std::vector<std::string> none;
    // A missing folder leaves the list empty and throws nothing.
    ListLanguageFiles(FExe.File("nolang/"), none);
    EXPECT_TRUE(none.empty());
}

TEST_F(SettingsTest, CaptionRowsAndTranslation)
{
    const auto& rows = MainCaptionRows();
    const char* const kControls[] = {"Button1", "Button3", "Button4", "Button5", "Button8", "Button2", "Button6",
                                     "Button7", "Button9", "Label1",  "Label2",  "Label4",  "Label6"};
    // kControls has 13 names, so this loop relies on the table holding no more than 13 rows.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_STREQ(rows[i].Control, kControls[i]);

    // No MAIN section: every caption takes the table's default.
    MakeLang("de.ini", "[Program]\nHashok=Gut\n");
    auto captions = LangMainCaptions("de");
    ASSERT_EQ(captions.size(), 13u);
    EXPECT_EQ(captions[0], std::make_pair(std::string("Button1"), std::string("&Open")));
    EXPECT_EQ(captions[1].second, "<- &Clipboard");
    EXPECT_EQ(captions[2].second, "-> C&lipboard");
    EXPECT_EQ(captions[5].second, "C&alc hash");
    EXPECT_EQ(captions[7].second, "Clo&se");
    EXPECT_EQ(captions[8].second, " -> C&ontextmenu");
    EXPECT_EQ(captions[12].second, "unknown");

    // One key can fill several captions: Clipboard fills 1 and 2, Hash fills 10 and 11, TRANSLATE
    // fills 12; Open is absent, so caption 0 keeps its default.
    MakeLang("de.ini", "[MAIN]\nClipboard=Zwischenablage\nHash=Pruefsumme\nTRANSLATE=Anna\n");
    // "DE" finds de.ini because the code is lowered for the file name.
    captions = LangMainCaptions("DE");
    EXPECT_EQ(captions[1].second, "Zwischenablage");
    EXPECT_EQ(captions[2].second, "Zwischenablage");
    EXPECT_EQ(captions[10].second, "Pruefsumme");
    EXPECT_EQ(captions[11].second, "Pruefsumme");
    EXPECT_EQ(captions[12].second, "Anna");
    EXPECT_EQ(captions[0].second, "&Open");
}

TEST_F(SettingsTest, LangStringUsesFirstFiveCharacters)
{
    MakeLang("abcde.ini", "[Program]\nHashok=from five\n");
    MakeLang("abcdef.ini", "[Program]\nHashok=from six\n[MAIN]\nOpen=Six\n");
    // LangString cuts the code to five characters, so "abcdef" reads abcde.ini; keys match
    // regardless of case.
    EXPECT_EQ(LangString("abcdef", "Hashok", "Hash OK"), "from five");
    EXPECT_EQ(LangString("ABCDE", "hashok", "Hash OK"), "from five");
    EXPECT_EQ(LangMainCaptions("abcdef")[0].second, "Six"); // captions use the whole code
    EXPECT_EQ(LangString("xx", "Hashok", "Hash OK"), "Hash OK");
    EXPECT_EQ(LangString("abcde", "Missing", "dflt"), "dflt");
    EXPECT_TRUE(IsDesignLanguage("EN"));
    EXPECT_TRUE(IsDesignLanguage("en"));
    EXPECT_FALSE(IsDesignLanguage("ENG"));
}

TEST_F(SettingsTest, LatinOneLanguageFileIsDecoded)
{
    // de.ini saved as Latin-1.
    MakeLang("de.ini", "[MAIN]\nOpen=&\xD6" "ffnen\nClose=&Schlie\xDF" "en\n[Program]\nHashok=Pr\xFC" "fsumme gleich\n");
    // Bytes that are not UTF-8 are read as Latin-1 and turned into UTF-8, e.g. \xD6 becomes
    // \xC3\x96.
    const auto captions = LangMainCaptions("de");
    EXPECT_EQ(captions[0].second, "&\xC3\x96" "ffnen");
    EXPECT_EQ(captions[7].second, "&Schlie\xC3\x9F" "en");
    EXPECT_EQ(LangString("de", "Hashok", "Hash OK"), "Pr\xC3\xBC" "fsumme gleich");
    EXPECT_EQ(LangString("de", "WARNINGhasherror", "WARNING hash error"), "WARNING hash error");
}

TEST_F(SettingsTest, LanguageTextThatCannotBeShownGivesTheDefault)
{
    struct {
        std::string Value;
        bool Used;
    } const kCases[] = {
        {"", false},
        {"   \t", false},
        {"&", false},
        {"\x01\x7F", false},
        {"&&", true}, // shows one "&"
        {"x", true},
        {std::string(255, 'x'), true},
        {std::string(256, 'x'), false},
        {std::string(4096, 'x'), false},
        {std::string(10u << 20, 'x'), false},
        {Repeat("\xC3\xA4", 255), true}, // characters count, not bytes
        {Repeat("\xC3\xA4", 256), false},
        {Repeat("\xE2\x82\xAC", 255), true},
        {Repeat("\xF0\x9F\x98\x80", 255), true},
        {Repeat("\xF0\x9F\x98\x80", 256), false},
    };
    // Blank text, a lone "&" and control characters are refused, and so is text longer than 255
    // characters, counted as code points rather than bytes.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Value.substr(0, 20) + " (" + std::to_string(c.Value.size()) + " bytes)");
        MakeLang("xx.ini", "[MAIN]\nCalchash=" + c.Value + "\n[Program]\nHashok=" + c.Value + "\n");
        // Caption 5 belongs to Button2, whose default is "C&alc hash".
        EXPECT_EQ(LangMainCaptions("xx")[5].second, c.Used ? c.Value : "C&alc hash");
        EXPECT_EQ(LangString("xx", "Hashok", "Hash OK"), c.Used ? c.Value : "Hash OK");
    }
}

TEST(SettingsChooser, ChosenLanguageIsTheNameOfItsFile)
{
    const std::vector<std::string> names = {"de", "d\xE9", "caf\xC3\xA9"};
    struct {
        int Selection;
        const char* Shown;
        const char* Stored;
    } const kCases[] = {
        {1, "d\xEF\xBF\xBD", "d\xE9"}, // the name's byte, not U+FFFD
        {2, "caf\xC3\xA9", "caf\xC3\xA9"},
        {0, "de", "de"},
        {-1, "fr", "fr"},
        {3, "x", "x"},
        {0, "other", "other"}, // the shown text is not the item's
    };
    // An index inside names returns that name's bytes whatever text is shown; -1 or 3 returns the
    // shown text.
    for (const auto& c : kCases) EXPECT_EQ(ChosenLanguage(names, c.Selection, c.Shown), c.Stored) << c.Selection;
}

TEST(SettingsExeDir, RealFolderEndsWithSlash)
{
    // Clears any override, so ExeDir reports the real folder.
    SetExeDirForTesting("");
    const std::string dir = ExeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}
