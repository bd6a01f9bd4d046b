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
