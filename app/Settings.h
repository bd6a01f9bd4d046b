#pragma once
// Where the settings file and the language files live, and the operations
// of the main window that read or write them. Every operation opens its file
// anew; nothing is kept between calls.
#include <array>
#include <string>
#include <utility>
#include <vector>

class TIniContents;

/// Folder of the running executable, with a trailing '/'.
std::string ExeDir();
/// Makes ExeDir() return AFolder (a trailing '/' is added); "" restores
/// the executable's folder.
void SetExeDirForTesting(const std::string& AFolder);

/// exeDir + "quillsum.ini" when that file exists, else "" (reads give defaults).
std::string SettingsFileForCreate();
/// exeDir + "quillsum.ini" when that file exists, else
/// $LOCALAPPDATA + "/quillsum/quillsum.ini".
std::string SettingsFileForChange();
/// exeDir + "quillsum.ini", whether it exists or not.
std::string SettingsFileForClose();
/// The variable's value, "" when unset.
std::string GetEnvValue(const std::string& AName);

/// exeDir + "lang/".
std::string LanguageFolder();
/// LanguageFolder() + the code with A-Z lower-cased + ".ini".
std::string LanguageFile(const std::string& ACode);

/// Appends the base names of AFolder's "*.ini" entries in the order the
/// file system returns them (not sorted, case kept). The pattern is matched
/// case-sensitively, as the file system names files. An entry is skipped
/// only when it is a plain folder: a folder that is not hidden (name not
/// starting with '.') and that this process may write; files, links and
/// hidden or read-only folders are listed.
void ListLanguageFiles(const std::string& AFolder, std::vector<std::string>& AList);
/// The code the language chooser stores: the picked item's name as its file
/// is named (its bytes, which need not be UTF-8), so that the next start
/// finds the file; AShown (the chooser's UTF-8 text) when nothing is picked.
std::string ChosenLanguage(const std::vector<std::string>& ANames, int ASelection, const std::string& AShown);

struct TStartupSettings {
    int Select;       // as stored; use IsSelectableIndex before applying it
    std::string Lang; // the whole code as stored
};
/// Select (default 10) and LANG (default "EN") of section HASH.
TStartupSettings ReadStartupSettings();
/// -1 (nothing selected) or a list index.
bool IsSelectableIndex(int AIndex);

/// The first five characters of a language code: the code messages use.
std::string LangCode5(const std::string& ACode);
/// True when the code, A-Z compared without case, is "EN".
bool IsDesignLanguage(const std::string& ACode);

struct TCaptionRow {
    const char* Control;
    const char* Key;
    const char* Default;
};
/// The captions a language file's MAIN section sets, in translation order.
const std::array<TCaptionRow, 13>& MainCaptionRows();
/// Most characters a language file may give a caption, a message or an
/// About text; a longer one would not fit its control and only stall the
/// window while the toolkit lays it out.
constexpr size_t kMaxLanguageText = 255;
/// A caption or message from a language file, decoded value by value (UTF-8,
/// else Windows-1252). ADefault when the key is missing or its value
/// cannot be used: nothing visible in it, or longer than kMaxLanguageText.
std::string LanguageText(const TIniContents& AFile, const std::string& ASection, const std::string& AKey,
                         const std::string& ADefault);
/// Control name -> caption from the file of the whole code, in row order.
std::vector<std::pair<std::string, std::string>> LangMainCaptions(const std::string& ACode);
/// Key of section Program in the file of the code's first five characters.
std::string LangString(const std::string& ALangCode5, const std::string& AKey, const std::string& ADefault);

/// HASH/Select at the change place.
void WriteSelect(int AIndex);
/// HASH/LANG at the change place.
void WriteLang(const std::string& ACode);
/// POSITION/TOP and POSITION/left beside the executable.
void WritePosition(int ATop, int ALeft);
