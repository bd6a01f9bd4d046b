// The program's toolkit-free code on what a user or a stray file can hand
// it: settings and language files of any content, read through the
// program's own operations, and command lines of any arguments.
#include "FuzzInput.h"

#include "Actions.h"
#include "AlgorithmList.h"
#include "CommandLine.h"
#include "IniFile.h"
#include "Settings.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// A folder of the run's own, standing in for the executable's.
const fs::path& ExeFolder()
{
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("quillsum-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(f / "lang");
        SetExeDirForTesting(f.string());
        ::setenv("LOCALAPPDATA", (f / "appdata").c_str(), 1);
        return f;
    }();
    return folder;
}

void Write(const fs::path& APath, const std::string& AText)
{
    std::ofstream(APath, std::ios::binary | std::ios::trunc) << AText;
}

bool Plain(const std::string& AName)
{
    if (AName.empty()) return false;
    for (const char c : AName)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string Upper(std::string AText)
{
    for (char& c : AText)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return AText;
}

// A file's text, the names to look up and a value to store, from the input.
void IniText(fuzz::TInput& AIn)
{
    const std::string section = AIn.Until(0), key = AIn.Until(0), value = AIn.Until(0);
    const std::string text = AIn.Until(0);
    const TIniContents contents(text);
    (void)contents.ReadText(section, key, "d");
    (void)contents.ReadInteger(section, key, 7);
    const std::string before = contents.ReadString("HASH", "LANG", "\x01");
    std::string written;
    try {
        written = contents.WithValue(section, key, value);
    } catch (const EIniFileError&) {
        // UTF-16 that cannot be written back unchanged
        if (contents.Encoding() == TIniEncoding::Bytes) fuzz::Fail("a byte file refused a value");
        return;
    }
    // A plain key and a value without line breaks (the file class refuses
    // those) read back as stored, without the blanks around the value, and
    // the write leaves another key as it was.
    if (Plain(section) && Plain(key) && value.find_first_of("\r\n") == std::string::npos) {
        const TIniContents after(written);
        const size_t first = value.find_first_not_of(" \t"), last = value.find_last_not_of(" \t");
        const std::string trimmed = first == std::string::npos ? "" : value.substr(first, last - first + 1);
        if (after.ReadString(section, key, "\x01") != trimmed) fuzz::Fail("the stored value does not read back");
        if (!(Upper(section) == "HASH" && Upper(key) == "LANG") && after.ReadString("HASH", "LANG", "\x01") != before)
            fuzz::Fail("the write changed another key");
    }
}

// The same text as the settings file and as a language file, read by the
// window's operations.
void ProgramFiles(fuzz::TInput& AIn)
{
    const fs::path& exe = ExeFolder();
    const std::string code = AIn.Until(0).substr(0, 12);
    const std::string text = AIn.Until(0);
    Write(exe / "quillsum.ini", text);
    const TStartupSettings start = ReadStartupSettings();
    if (IsSelectableIndex(start.Select) && (start.Select < -1 || start.Select >= kAlgorithmCount))
        fuzz::Fail("selectable index out of the list");
    if (code.empty() || code.find('/') != std::string::npos || code.find('\0') != std::string::npos) return;
    Write(LanguageFile(code), text);
    (void)LangMainCaptions(code);
    (void)LangString(LangCode5(code), "Hashok", "Hash OK");
    const std::string info2 = TIniFile(LanguageFile(code)).Load().ReadText("ABOUT", "Info2", AboutInfo2Default());
    try {
        (void)FormatInfo2(info2);
    } catch (const EFormatError&) {
    }
    std::vector<std::string> languages;
    ListLanguageFiles(LanguageFolder(), languages);
    fs::remove(LanguageFile(code));
}

// What the toolkit does with the arguments it is handed: takes its
// --display option (with its value) and a "--" out, and keeps the rest in
// order. The indexes it keeps.
std::vector<size_t> ToolkitKeeps(const std::vector<std::string>& AArgs)
{
    std::vector<size_t> kept = {0};
    for (size_t i = 1; i < AArgs.size(); ++i) {
        if (AArgs[i] == "--") {
            for (size_t j = i + 1; j < AArgs.size(); ++j) kept.push_back(j);
            break;
        }
        if (AArgs[i] == "--display") ++i;
        else if (AArgs[i].rfind("--display=", 0) != 0) kept.push_back(i);
    }
    return kept;
}

void CommandLine(fuzz::TInput& AIn)
{
    std::vector<std::string> raw = {"quillsum"};
    while (!AIn.AtEnd() && raw.size() < 12) raw.push_back(AIn.Until(0));
    const std::vector<std::string> handed = ToolkitArguments(raw);
    if (handed.size() != raw.size()) fuzz::Fail("argument count");
    std::vector<std::string> left, expected;
    for (const size_t i : ToolkitKeeps(handed)) {
        left.push_back(handed[i]);
        if (i > 0) expected.push_back(raw[i]);
    }
    const std::vector<std::string> args = ProgramArguments(raw, left);
    if (args != expected) fuzz::Fail("arguments changed on their way through the toolkit");
    for (const std::string& a : args) {
        const int index = SelectEntryByText(10, a);
        if (index < -1 || index >= kAlgorithmCount) fuzz::Fail("selection out of the list");
        if (index >= 0 && !SameTextAsciiFold(a, AlgorithmList()[static_cast<size_t>(index)].Text))
            fuzz::Fail("selected an entry of another text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    fuzz::TInput in(AData, ASize);
    switch (in.Byte() % 3) {
    case 0:
        IniText(in);
        break;
    case 1:
        ProgramFiles(in);
        break;
    default:
        CommandLine(in);
        break;
    }
    return 0;
}
