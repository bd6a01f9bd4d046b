#include "AppTestSupport.h"
#include "../Unprivileged.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(IniFile, NoFileGivesDefaults)
{
    TTempDir dir;
    const TIniFile none("");
    EXPECT_EQ(none.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_EQ(none.ReadInteger("HASH", "Select", 10), 10);
    const TIniFile missing(dir.File("missing.ini"));
    EXPECT_EQ(missing.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_EQ(missing.ReadInteger("HASH", "Select", 10), 10);
    const TIniFile folder(dir.Path());
    EXPECT_EQ(folder.ReadString("HASH", "LANG", "EN"), "EN");
}

TEST(IniFile, NamesAreCaseInsensitive)
{
    TTempDir dir;
    WriteFileBytes(dir.File("s.ini"), "[hash]\nselect=12\nLang=de\n\n[Program]\nHashOK=Alles gut\n");
    const TIniFile ini(dir.File("s.ini"));
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 12);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "de");
    EXPECT_EQ(ini.ReadString("program", "hashok", "Hash OK"), "Alles gut");
    EXPECT_EQ(ini.ReadString("HASH", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("NOSECTION", "Select", "dflt"), "dflt");
}

TEST(IniFile, ReadIntegerTable)
{
    struct {
        const char* Value;
        int32_t Expected;
    } const kCases[] = {
        {"5", 5},      {"-1", -1},    {"+7", 7},         {" 42 ", 42},          {"75", 75},
        {"abc", 10},   {"", 10},      {"12abc", 10},     {"1.5", 10},           {"0x10", 10},
        {"--1", 10},   {"+-1", 10},   {"2147483647", 2147483647}, {"2147483648", 10},
        {"-2147483648", INT32_MIN},   {"99999999999999999999", 10},
    };
    TTempDir dir;
    for (const auto& c : kCases) {
        WriteFileBytes(dir.File("s.ini"), std::string("[HASH]\nSelect=") + c.Value + "\n");
        EXPECT_EQ(TIniFile(dir.File("s.ini")).ReadInteger("HASH", "Select", 10), c.Expected) << c.Value;
    }
}

TEST(IniFile, MalformedAndBinaryFilesDoNotBreakReads)
{
    TTempDir dir;
    WriteFileBytes(dir.File("m.ini"),
                   "no section line\n[broken\n=novalue\n[HASH\n]\n[HASH]\r\ngarbage line\r\nLANG=fr\r\n;c=1\n");
    const TIniFile m(dir.File("m.ini"));
    EXPECT_EQ(m.ReadString("HASH", "LANG", "EN"), "fr");
    EXPECT_EQ(m.ReadString("HASH", ";c", "x"), "x");

    std::string binary = PatternBytes(100000, 5);
    binary[10] = '\0';
    WriteFileBytes(dir.File("b.ini"), binary);
    const TIniFile b(dir.File("b.ini"));
    EXPECT_EQ(b.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_EQ(b.ReadInteger("HASH", "Select", 10), 10);

    WriteFileBytes(dir.File("bom.ini"), "\xEF\xBB\xBF[HASH]\nLANG=it\n");
    EXPECT_EQ(TIniFile(dir.File("bom.ini")).ReadString("HASH", "LANG", "EN"), "it");
}

TEST(IniFile, HugeFileIsNotParsedAndNotOverwritten)
{
    TTempDir dir;
    const std::string path = dir.File("huge.ini");
    std::string text = "[HASH]\nLANG=de\n";
    text.append(static_cast<size_t>(TIniFile::kMaxFileSize), ';');
    WriteFileBytes(path, text);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_THROW(ini.WriteString("HASH", "LANG", "fr"), EIniFileError);
    EXPECT_EQ(std::filesystem::file_size(path), text.size());
}

TEST(IniFile, WriteCreatesFolderAndKeepsOtherEntries)
{
    TTempDir dir;
    const std::string path = dir.File("a/b/quillsum.ini");
    TIniFile ini(path);
    ini.WriteInteger("HASH", "Select", 12);
    ini.WriteString("HASH", "LANG", "de");
    ini.WriteInteger("POSITION", "TOP", -20);
    ini.WriteInteger("hash", "SELECT", 3); // replaces, keeps the stored spelling
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 3);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "de");
    EXPECT_EQ(ini.ReadInteger("POSITION", "TOP", 0), -20);
    const std::string text = ReadFileBytes(path);
    EXPECT_NE(text.find("Select=3"), std::string::npos) << text;
    EXPECT_NE(text.find("TOP=-20"), std::string::npos) << text;
    EXPECT_EQ(text.find("SELECT"), std::string::npos) << text;
    // No temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.File("a/b"))) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(IniFile, WriteKeepsCommentsAndUnknownSections)
{
    TTempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFileBytes(path, "; settings\n[Other]\nKey=Value with blanks\n[HASH]\nLANG=de\n");
    TIniFile(path).WriteInteger("HASH", "Select", 5);
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Other", "Key", ""), "Value with blanks");
    EXPECT_EQ(ini.ReadString("HASH", "LANG", ""), "de");
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 5);
    EXPECT_NE(ReadFileBytes(path).find("; settings"), std::string::npos);
}

TEST(IniFile, WriteFailuresThrow)
{
    TTempDir dir;
    // A path below a regular file fails for every user, root included.
    WriteFileBytes(dir.File("plain"), "x");
    EXPECT_THROW(TIniFile(dir.File("plain/x.ini")).WriteString("HASH", "LANG", "de"), EIniFileError);
    EXPECT_THROW(TIniFile(dir.File("plain/sub/x.ini")).WriteInteger("HASH", "Select", 1), EIniFileError);
    EXPECT_THROW(TIniFile("").WriteString("HASH", "LANG", "de"), EIniFileError);
    try {
        TIniFile(dir.File("plain/x.ini")).WriteString("HASH", "LANG", "de");
    } catch (const EIniFileError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.File("plain/x.ini")), std::string::npos) << e.what();
    }
    ::chmod(dir.Path().c_str(), 0755);
    std::filesystem::create_directory(dir.File("ro"));
    ::chmod(dir.File("ro").c_str(), 0555);
    EXPECT_TRUE(WithoutPrivileges([&] {
        try {
            TIniFile(dir.File("ro/x.ini")).WriteString("HASH", "LANG", "de");
        } catch (const EIniFileError&) {
            return true;
        }
        return false;
    }));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ro/x.ini")));
}

TEST(IniFile, WriteThroughLinkKeepsLink)
{
    TTempDir dir;
    WriteFileBytes(dir.File("real.ini"), "[HASH]\nLANG=de\n");
    std::filesystem::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
    TIniFile(dir.File("link.ini")).WriteInteger("HASH", "Select", 4);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(TIniFile(dir.File("real.ini")).ReadInteger("HASH", "Select", 10), 4);
}

TEST(IniFile, WriteChangesOnlyItsLine)
{
    // Each case: the file before, the write, the file after it.
    struct {
        const char* Before;
        const char* Section;
        const char* Key;
        const char* Value;
        const char* After;
    } const kCases[] = {
        // Comments, blank lines, lines without "=" and spacing stay as they are.
        {"; my settings\n\n[HASH]\n# why 12\nSelect = 12   \njunk line\n\n[POSITION]\nTOP=5\n", "HASH", "Select", "3",
         "; my settings\n\n[HASH]\n# why 12\nSelect = 3   \njunk line\n\n[POSITION]\nTOP=5\n"},
        // Of a key written twice, the first copy is changed; the second stays.
        {"[HASH]\nLANG=de\nLANG=fr\n", "hash", "lang", "it", "[HASH]\nLANG=it\nLANG=fr\n"},
        // A section written twice is one section: its key may be in the second block.
        {"[HASH]\nSelect=1\n[X]\na=b\n[hash]\nLANG=de\n", "HASH", "LANG", "EN", "[HASH]\nSelect=1\n[X]\na=b\n[hash]\nLANG=EN\n"},
        // A new key goes after the last entry of the section's first block.
        {"[HASH]\nSelect=1\n; note\n\n[POSITION]\nTOP=5\n[HASH]\nx=y\n", "HASH", "LANG", "de",
         "[HASH]\nSelect=1\nLANG=de\n; note\n\n[POSITION]\nTOP=5\n[HASH]\nx=y\n"},
        {"[HASH]\n\n[POSITION]\n", "HASH", "LANG", "de", "[HASH]\nLANG=de\n\n[POSITION]\n"},
        // A new section goes at the end, after a blank line.
        {"; only a comment", "POSITION", "TOP", "7", "; only a comment\n\n[POSITION]\nTOP=7\n"},
        {"[HASH]\nSelect=1\n\n", "POSITION", "left", "-3", "[HASH]\nSelect=1\n\n[POSITION]\nleft=-3\n"},
        {"", "HASH", "Select", "10", "[HASH]\nSelect=10\n"},
        // Windows line ends are kept and used for new lines; so is a missing last line end.
        {"[HASH]\r\nSelect=1\r\n", "HASH", "LANG", "de", "[HASH]\r\nSelect=1\r\nLANG=de\r\n"},
        {"[HASH]\nSelect=1", "HASH", "LANG", "de", "[HASH]\nSelect=1\nLANG=de\n"},
        {"[HASH]\nSelect=1", "HASH", "Select", "2", "[HASH]\nSelect=2"},
        // Old Mac line ends (a CR alone), the last line's included: the new
        // line goes after it.
        {"[HASH]\rSelect=1\r", "HASH", "LANG", "de", "[HASH]\rSelect=1\rLANG=de\n"},
        {"[HASH]\r", "HASH", "LANG", "de", "[HASH]\rLANG=de\n"},
        // A UTF-8 signature stays in front; an empty value is filled in.
        {"\xEF\xBB\xBF[HASH]\nLANG=\n", "HASH", "LANG", "de", "\xEF\xBB\xBF[HASH]\nLANG=de\n"},
        // A line with "=" before any section and one with an empty key are no entries of HASH.
        {"LANG=xx\n=LANG\n[HASH]\n", "HASH", "LANG", "de", "LANG=xx\n=LANG\n[HASH]\nLANG=de\n"},
    };
    TTempDir dir;
    const std::string path = dir.File("s.ini");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Before);
        WriteFileBytes(path, c.Before);
        TIniFile(path).WriteString(c.Section, c.Key, c.Value);
        EXPECT_EQ(ReadFileBytes(path), c.After);
        EXPECT_EQ(TIniFile(path).ReadString(c.Section, c.Key, "none"), c.Value);
    }
}

TEST(IniFile, FirstCopyOfAKeyIsRead)
{
    TTempDir dir;
    WriteFileBytes(dir.File("s.ini"), "[HASH]\nSelect=12\nSelect=30\n[Other]\nSelect=1\n[hash]\nSelect=40\nLANG=fr\n"
                                      "[HASH]\nLANG=de\n");
    const TIniFile ini(dir.File("s.ini"));
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 12);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "fr");
    EXPECT_EQ(ini.ReadInteger("Other", "Select", 10), 1);
}

TEST(IniFile, LineRulesForReading)
{
    struct {
        const char* Text;
        const char* Expected; // LANG of section HASH
    } const kCases[] = {
        {"[ HASH ] trailing words\nLANG = de \n", "de"},
        {"[HASH]\n  LANG\t=\tde x \n", "de x"},
        {"[HASH]\nLANG=a=b\n", "a=b"},
        {"[HASH]\n;LANG=de\n#LANG=fr\nLANG=it\n", "it"},
        {"[HASH]\rLANG=mac\r", "mac"},
        {"[HASH\nLANG=de\n", "EN"}, // no "]": no section line
        {"[HASH]\nLANG\n", "EN"},
        {"[HASH]\nLANG=\n", ""},
        {"[HASH]\nLANG=de;not a comment\n", "de;not a comment"},
    };
    TTempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        WriteFileBytes(dir.File("s.ini"), c.Text);
        EXPECT_EQ(TIniFile(dir.File("s.ini")).ReadString("HASH", "LANG", "EN"), c.Expected);
    }
}

TEST(IniFile, LineBreakInAValueIsRefused)
{
    TTempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFileBytes(path, "[HASH]\nLANG=de\n");
    EXPECT_THROW(TIniFile(path).WriteString("HASH", "LANG", "a\n[HASH]\nSelect=1"), EIniFileError);
    EXPECT_THROW(TIniFile(path).WriteString("HASH", "LANG", "a\rb"), EIniFileError);
    EXPECT_EQ(ReadFileBytes(path), "[HASH]\nLANG=de\n");
}

TEST(IniFile, TextOfAFileThatIsNotUtf8IsLatin1)
{
    TTempDir dir;
    // "Öffnen" and "Schließen" saved as Latin-1, and the same as UTF-8.
    WriteFileBytes(dir.File("latin1.ini"), "[MAIN]\nOpen=&\xD6" "ffnen\nClose=Schlie\xDF" "en\nFile=Datei\n");
    WriteFileBytes(dir.File("utf8.ini"), "[MAIN]\nOpen=&\xC3\x96" "ffnen\n");
    const TIniContents latin1 = TIniFile(dir.File("latin1.ini")).Load();
    EXPECT_EQ(latin1.ReadText("MAIN", "Open", ""), "&\xC3\x96" "ffnen");
    EXPECT_EQ(latin1.ReadText("MAIN", "Close", ""), "Schlie\xC3\x9F" "en");
    EXPECT_EQ(latin1.ReadText("MAIN", "File", ""), "Datei");
    EXPECT_EQ(latin1.ReadString("MAIN", "Open", ""), "&\xD6" "ffnen"); // the bytes as stored
    EXPECT_EQ(latin1.ReadText("MAIN", "Missing", "dflt"), "dflt");
    EXPECT_EQ(TIniFile(dir.File("utf8.ini")).Load().ReadText("MAIN", "Open", ""), "&\xC3\x96" "ffnen");
}

TEST(IniFile, PipeOrDeviceAsTheFileDoesNotHang)
{
    TTempDir dir;
    const std::string fifo = dir.File("quillsum.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "EN");
        EXPECT_THROW(ini.WriteString("HASH", "LANG", "de"), EIniFileError);
    }
}

TEST(IniFile, LongLinesReadInOnePass)
{
    // A 10 MiB value after long comment and junk lines.
    TTempDir dir;
    const std::string big(10u << 20, 'x'), long2(2u << 20, 'y');
    const std::string path = dir.File("big.ini");
    const std::string text = "[MAIN]\n;" + long2 + "\n" + long2 + "\nOpen=" + big + "\nFile=Datei\n";
    WriteFileBytes(path, text);
    const TIniContents contents = TIniFile(path).Load();
    EXPECT_EQ(contents.ReadString("MAIN", "File", ""), "Datei");
    EXPECT_EQ(contents.ReadString("MAIN", "Open", ""), big);
    TIniFile(path).WriteString("MAIN", "File", "File");
    EXPECT_EQ(TIniFile(path).ReadString("MAIN", "File", ""), "File");
    EXPECT_EQ(std::filesystem::file_size(path), text.size() - 1);
}
