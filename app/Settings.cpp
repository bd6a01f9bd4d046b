/*
 * Finds the settings file and the language files beside the executable, and reads and writes their
 * values through TIniFile. ExeDir anchors every path; a test can point it at another folder
 * through SetExeDirForTesting. Startup reads only a settings file that already exists, a change of
 * choice writes there or under LOCALAPPDATA, and the window position always goes beside the
 * executable, creating the file. Language captions are read from one loaded TIniContents, and each
 * text falls back to its default when it is too long or shows nothing.
 */
#include "Settings.h"

#include "AlgorithmList.h"
#include "IniFile.h"
#include "Utf8Text.h"

#include "core/HlpStreams.h"

#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace HashLib;

namespace {
const char kSettingsName[] = "quillsum.ini";

std::string& TestExeDir()
{
    // Empty means no test folder is set, so ExeDir reads the real location.
    static std::string dir;
    return dir;
}

std::string WithSlash(std::string AFolder)
{
    if (AFolder.empty() || AFolder.back() != '/') AFolder += '/';
    return AFolder;
}

std::string LowerAZ(std::string AText)
{
    for (char& c : AText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return AText;
}

// Only a folder with no further attribute is left out of the language list.
bool IsPlainFolder(const std::string& APath, const char* AName)
{
    struct stat st {};
    if (::lstat(APath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A dot-named folder is never skipped, so it still shows in the language list.
    if (AName[0] == '.') return false; // hidden
    return ::access(APath.c_str(), W_OK) == 0; // else read-only
}

// Each row holds the control, its key in the MAIN section, and the caption used when the language
// file gives none.
constexpr std::array<TCaptionRow, 13> kMainRows = {{
    {"Button1", "Open", "&Open"},
    {"Button3", "Clipboard", "<- &Clipboard"},
    {"Button4", "Clipboard", "-> C&lipboard"},
    {"Button5", "Compare", "C&ompare"},
    {"Button8", "Virusscan", "&Virusscan"},
    {"Button2", "Calchash", "C&alc hash"},
    {"Button6", "About", "&About"},
    {"Button7", "Close", "Clo&se"},
    {"Button9", "CONTEXT", " -> C&ontextmenu"},
    {"Label1", "File", "File"},
    {"Label2", "Hash", "Hash"},
    {"Label4", "Hash", "Hash"},
    {"Label6", "TRANSLATE", "unknown"},
}};
} // namespace

std::string ExeDir()
{
    if (!TestExeDir().empty()) return TestExeDir();
    // Worked out once and cached; a later SetExeDirForTesting still wins, because the test folder
    // is checked first.
    static const std::string dir = [] {
        char path[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
        if (n <= 0) return std::string("./");
        std::string exe(path, static_cast<size_t>(n));
        // The folder with its trailing slash, for example "/opt/q/bin/quillsum" gives
        // "/opt/q/bin/".
        return exe.substr(0, exe.rfind('/') + 1);
    }();
    return dir;
}

void SetExeDirForTesting(const std::string& AFolder)
{
    TestExeDir() = AFolder.empty() ? std::string() : WithSlash(AFolder);
}

std::string SettingsFileForCreate()
{
    const std::string file = ExeDir() + kSettingsName;
    // An empty name makes TIniFile give every default, so startup never creates a file.
    return FileExists(file) ? file : std::string();
}

std::string SettingsFileForChange()
{
    const std::string file = ExeDir() + kSettingsName;
    if (FileExists(file)) return file;
    return GetEnvValue("LOCALAPPDATA") + "/quillsum/" + kSettingsName;
}

// Unlike the other two, this name is used even when the file is missing, so saving the position
// creates it there.
std::string SettingsFileForClose() { return ExeDir() + kSettingsName; }

std::string GetEnvValue(const std::string& AName)
{
    const char* value = std::getenv(AName.c_str());
    return value ? std::string(value) : std::string();
}

std::string LanguageFolder() { return ExeDir() + "lang/"; }

std::string LanguageFile(const std::string& ACode) { return LanguageFolder() + LowerAZ(ACode) + ".ini"; }

void ListLanguageFiles(const std::string& AFolder, std::vector<std::string>& AList)
{
    DIR* dir = ::opendir(AFolder.empty() ? "." : AFolder.c_str());
    if (!dir) return;
    const std::string prefix = AFolder.empty() ? std::string() : WithSlash(AFolder);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // With flags 0 the match is case-sensitive, so "EN.INI" is not listed, and a leading dot
        // is not special.
        if (::fnmatch("*.ini", name, 0) != 0) continue;
        if (IsPlainFolder(prefix + name, name)) continue;
        std::string base(name);
        base.resize(base.size() - 4); // ".ini"
        AList.push_back(std::move(base));
    }
    ::closedir(dir);
}

std::string ChosenLanguage(const std::vector<std::string>& ANames, int ASelection, const std::string& AShown)
{
    // The list shows names passed through ValidUtf8; when the shown text still matches the
    // selected row, the file's own bytes are returned, so a name that is not valid UTF-8 still
    // finds its file.
    if (ASelection >= 0 && static_cast<size_t>(ASelection) < ANames.size() &&
        ValidUtf8(ANames[static_cast<size_t>(ASelection)]) == AShown)
        return ANames[static_cast<size_t>(ASelection)];
    return AShown;
}

TStartupSettings ReadStartupSettings()
{
    const TIniFile ini(SettingsFileForCreate());
    return {ini.ReadInteger("HASH", "Select", kDefaultAlgorithmIndex), ini.ReadString("HASH", "LANG", "EN")};
}

bool IsSelectableIndex(int AIndex) { return AIndex >= -1 && AIndex < kAlgorithmCount; }

std::string LangCode5(const std::string& ACode) { return ACode.substr(0, 5); }

bool IsDesignLanguage(const std::string& ACode) { return SameTextAsciiFold(ACode, "EN"); }

const std::array<TCaptionRow, 13>& MainCaptionRows() { return kMainRows; }

namespace {
// Something the user can see: a character above the blanks and controls
// that is not an accelerator mark ("&&" shows one "&").
bool ShowsSomething(const std::string& AText)
{
    for (size_t i = 0; i < AText.size(); ++i) {
        const auto c = static_cast<unsigned char>(AText[i]);
        if (c == '&') {
            // "&&" displays a literal "&", so it counts as visible; a single "&" only marks the
            // next character.
            if (i + 1 < AText.size() && AText[i + 1] == '&') return true;
            continue;
        }
        // Bytes from 128 up count as visible, so any UTF-8 character passes.
        if (c > 32 && c != 127) return true;
    }
    return false;
}

// Characters, not bytes: every byte but a UTF-8 continuation byte starts one.
bool FitsControl(const std::string& AText)
{
    size_t characters = 0;
    for (const char c : AText)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > kMaxLanguageText) return false;
    return true;
}
} // namespace

std::string LanguageText(const TIniContents& AFile, const std::string& ASection, const std::string& AKey,
                         const std::string& ADefault)
{
    std::string text = AFile.ReadText(ASection, AKey, ADefault);
    // The default goes through the same checks, so a missing key with an empty default still
    // yields that empty default.
    if (!FitsControl(text) || !ShowsSomething(text)) return ADefault;
    return text;
}

std::vector<std::pair<std::string, std::string>> LangMainCaptions(const std::string& ACode)
{
    const TIniContents file = TIniFile(LanguageFile(ACode)).Load(); // read once for all captions
    std::vector<std::pair<std::string, std::string>> captions;
    captions.reserve(kMainRows.size());
    for (const TCaptionRow& row : kMainRows)
        captions.emplace_back(row.Control, LanguageText(file, "MAIN", row.Key, row.Default));
    return captions;
}

std::string LangString(const std::string& ALangCode5, const std::string& AKey, const std::string& ADefault)
{
    // The window keeps only five characters of the code for its messages.
    return LanguageText(TIniFile(LanguageFile(LangCode5(ALangCode5))).Load(), "Program", AKey, ADefault);
}

void WriteSelect(int AIndex) { TIniFile(SettingsFileForChange()).WriteInteger("HASH", "Select", AIndex); }

void WriteLang(const std::string& ACode) { TIniFile(SettingsFileForChange()).WriteString("HASH", "LANG", ACode); }

void WritePosition(int ATop, int ALeft)
{
    // Each WriteInteger loads and saves the file on its own; if the second one throws, TOP is
    // already saved.
    TIniFile ini(SettingsFileForClose());
    ini.WriteInteger("POSITION", "TOP", ATop);
    ini.WriteInteger("POSITION", "left", ALeft);
}
