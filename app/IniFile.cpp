#include "IniFile.h"

#include "Utf8Text.h"

#include "core/HlpStreams.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
enum class TLoad { Ok, Missing, Failed };

std::string ErrorText(int AError) { return std::strerror(AError); }

// Reads the whole file; AMessage says why it could not be read.
TLoad LoadText(const std::string& AFileName, std::string& AText, std::string& AMessage)
{
    AText.clear();
    const std::string cannot = "Cannot read settings file \"" + AFileName + "\": ";
    struct stat st {};
    if (::stat(AFileName.c_str(), &st) != 0) {
        AMessage = cannot + ErrorText(errno);
        return errno == ENOENT ? TLoad::Missing : TLoad::Failed;
    }
    int fd = -1;
    try {
        fd = HashLib::OpenRegularFile(AFileName, O_RDONLY); // a pipe would never end
    } catch (const HashLib::EFOpenError& e) {
        AMessage = e.what();
        return TLoad::Failed;
    }
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) {
        AMessage = cannot + ErrorText(errno);
        return TLoad::Failed;
    }
    if (st.st_size > TIniFile::kMaxFileSize) {
        AMessage = cannot + ErrorText(EFBIG);
        return TLoad::Failed;
    }
    AText.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            AMessage = cannot + ErrorText(errno);
            return TLoad::Failed;
        }
        if (n == 0) break;
        AText.append(buffer, static_cast<size_t>(n));
        if (static_cast<int64_t>(AText.size()) > TIniFile::kMaxFileSize) {
            AMessage = cannot + ErrorText(EFBIG);
            return TLoad::Failed;
        }
    }
    return TLoad::Ok;
}

// ---- The text as lines ----------------------------------------------------
// A line is a section line ("[name]", text after "]" ignored), an entry
// ("key=value", the first "=" splits) or anything else: blank, a comment
// (";" or "#" first), a line without "=" or with an empty key. Lines end at
// LF, CR LF or CR; blanks are spaces and tabs.

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view AText)
{
    while (!AText.empty() && IsBlank(AText.front())) AText.remove_prefix(1);
    while (!AText.empty() && IsBlank(AText.back())) AText.remove_suffix(1);
    return AText;
}

char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (FoldAZ(A[i]) != FoldAZ(B[i])) return false;
    return true;
}

enum class TLineKind { Other, Section, Entry };

struct TLine {
    size_t Begin = 0;      // first byte
    size_t End = 0;        // end of the content, before the line break
    size_t Next = 0;       // first byte of the next line
    TLineKind Kind = TLineKind::Other;
    std::string_view Name; // section name or key
    size_t ValueBegin = 0, ValueEnd = 0;
};

void Classify(std::string_view AText, TLine& ALine)
{
    const std::string_view content = AText.substr(ALine.Begin, ALine.End - ALine.Begin);
    size_t i = 0;
    while (i < content.size() && IsBlank(content[i])) ++i;
    if (i == content.size() || content[i] == ';' || content[i] == '#') return;
    if (content[i] == '[') {
        const size_t close = content.find(']', i + 1);
        if (close == std::string_view::npos) return;
        ALine.Kind = TLineKind::Section;
        ALine.Name = Trim(content.substr(i + 1, close - i - 1));
        return;
    }
    const size_t eq = content.find('=', i);
    if (eq == std::string_view::npos) return;
    ALine.Name = Trim(content.substr(i, eq - i));
    if (ALine.Name.empty()) return;
    ALine.Kind = TLineKind::Entry;
    size_t vb = eq + 1, ve = content.size();
    while (vb < ve && IsBlank(content[vb])) ++vb;
    while (ve > vb && IsBlank(content[ve - 1])) --ve;
    ALine.ValueBegin = ALine.Begin + vb;
    ALine.ValueEnd = ALine.Begin + ve;
}

// Calls AVisit for each line until it returns false. A UTF-8 signature in
// front of the first line is not part of it.
template <typename F>
void ForEachLine(std::string_view AText, F&& AVisit)
{
    const char* const text = AText.data();
    const size_t size = AText.size();
    size_t pos = AText.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (pos < size) {
        // memchr: a language file may hold lines of megabytes.
        const auto* lf = static_cast<const char*>(std::memchr(text + pos, '\n', size - pos));
        const size_t lfAt = lf ? static_cast<size_t>(lf - text) : size;
        const auto* cr = static_cast<const char*>(std::memchr(text + pos, '\r', lfAt - pos));
        TLine line;
        line.Begin = pos;
        if (cr) {
            line.End = static_cast<size_t>(cr - text);
            line.Next = lf && line.End + 1 == lfAt ? lfAt + 1 : line.End + 1; // CR LF, or a CR alone
        } else {
            line.End = lfAt;
            line.Next = lfAt < size ? lfAt + 1 : size;
        }
        Classify(AText, line);
        if (!AVisit(line)) return;
        pos = line.Next;
    }
}

// The first entry of the key in any block of the section (the blocks of a
// section written twice count as one section, in file order).
bool FindEntry(std::string_view AText, std::string_view ASection, std::string_view AKey, TLine& AFound)
{
    bool inSection = ASection.empty(); // entries before any section line
    bool found = false;
    ForEachLine(AText, [&](const TLine& ALine) {
        if (ALine.Kind == TLineKind::Section) {
            inSection = SameName(ALine.Name, ASection);
        } else if (ALine.Kind == TLineKind::Entry && inSection && SameName(ALine.Name, AKey)) {
            AFound = ALine;
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

std::string LineBreakOf(std::string_view AText)
{
    const size_t at = AText.find_first_of("\r\n");
    if (at != std::string_view::npos && AText[at] == '\r' && at + 1 < AText.size() && AText[at + 1] == '\n')
        return "\r\n";
    return "\n";
}

void WriteAll(int AFd, const std::string& AText, const std::string& AFileName)
{
    const char* p = AText.data();
    size_t left = AText.size();
    while (left > 0) {
        const ssize_t n = ::write(AFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EIniFileError("Cannot write settings file \"" + AFileName + "\": " + ErrorText(errno));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Writes through a temporary file in the same folder and renames it over the
// target, so an interrupted write never leaves half a file behind.
void SaveText(const std::string& AFileName, const std::string& AText)
{
    std::string target = AFileName;
    struct stat lst {};
    if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        // Keep the link: replace the file it points at.
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
        if (real) target = real.get();
    }

    const std::filesystem::path path(target);
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            throw EIniFileError("Cannot create the folder of settings file \"" + AFileName + "\": " + ec.message());
    }

    mode_t mode = 0644; // a new file; an existing one keeps its mode
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (::access(target.c_str(), W_OK) != 0)
            throw EIniFileError("Cannot write settings file \"" + AFileName + "\": " + ErrorText(errno));
        mode = st.st_mode & 07777;
    }

    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw EIniFileError("Cannot write settings file \"" + AFileName + "\": " + ErrorText(errno));
    try {
        WriteAll(fd, AText, AFileName);
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
            throw EIniFileError("Cannot write settings file \"" + AFileName + "\": " + ErrorText(errno));
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(temp.c_str());
            throw EIniFileError("Cannot write settings file \"" + AFileName + "\": " + ErrorText(error));
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw EIniFileError("Cannot write settings file \"" + AFileName + "\": " + ErrorText(error));
    }
}
} // namespace

TIniContents::TIniContents(std::string AText) : FText(std::move(AText)), FUtf8(IsValidUtf8(FText)) {}

std::string TIniContents::ReadString(const std::string& ASection, const std::string& AKey,
                                     const std::string& ADefault) const
{
    TLine line;
    if (!FindEntry(FText, ASection, AKey, line)) return ADefault;
    return FText.substr(line.ValueBegin, line.ValueEnd - line.ValueBegin);
}

std::string TIniContents::ReadText(const std::string& ASection, const std::string& AKey,
                                   const std::string& ADefault) const
{
    TLine line;
    if (!FindEntry(FText, ASection, AKey, line)) return ADefault;
    std::string value = FText.substr(line.ValueBegin, line.ValueEnd - line.ValueBegin);
    // A file saved in another code page is taken as Latin-1 throughout.
    return FUtf8 ? value : Latin1ToUtf8(value);
}

int32_t TIniContents::ReadInteger(const std::string& ASection, const std::string& AKey, int32_t ADefault) const
{
    const std::string text = ReadString(ASection, AKey, std::string());
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') { // from_chars takes only '-'
        ++first;
        if (first != last && *first == '-') return ADefault;
    }
    if (first == last) return ADefault;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || end != last) return ADefault;
    return value;
}

std::string TIniContents::WithValue(const std::string& ASection, const std::string& AKey,
                                    const std::string& AValue) const
{
    TLine entry;
    if (FindEntry(FText, ASection, AKey, entry)) {
        std::string out = FText;
        out.replace(entry.ValueBegin, entry.ValueEnd - entry.ValueBegin, AValue);
        return out;
    }
    const std::string lineBreak = LineBreakOf(FText);
    // Where the section's first block ends: after its last entry, or after
    // its section line when it has none.
    bool seen = false, inFirstBlock = false, lastBlank = true;
    size_t insertAt = 0;
    bool atEndWithoutBreak = false;
    ForEachLine(FText, [&](const TLine& ALine) {
        const bool matches = ALine.Kind == TLineKind::Section && SameName(ALine.Name, ASection);
        if (ALine.Kind == TLineKind::Section) inFirstBlock = false;
        if (matches && !seen) seen = inFirstBlock = true;
        if (inFirstBlock && ALine.Kind != TLineKind::Other) {
            insertAt = ALine.Next;
            atEndWithoutBreak = ALine.Next == ALine.End;
        }
        lastBlank = Trim(std::string_view(FText).substr(ALine.Begin, ALine.End - ALine.Begin)).empty();
        return true;
    });
    const std::string line = AKey + "=" + AValue + lineBreak;
    std::string out = FText;
    if (seen) {
        out.insert(insertAt, (atEndWithoutBreak ? lineBreak : std::string()) + line);
        return out;
    }
    const bool onlySignature = out == "\xEF\xBB\xBF";
    if (!out.empty() && !onlySignature && out.back() != '\n' && out.back() != '\r') out += lineBreak;
    if (!lastBlank) out += lineBreak; // a blank line between sections
    out += "[" + ASection + "]" + lineBreak + line;
    return out;
}

TIniFile::TIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {}

TIniContents TIniFile::Load() const
{
    if (FFileName.empty()) return TIniContents();
    std::string text, message;
    if (LoadText(FFileName, text, message) != TLoad::Ok) return TIniContents();
    return TIniContents(std::move(text));
}

std::string TIniFile::ReadString(const std::string& ASection, const std::string& AKey,
                                 const std::string& ADefault) const
{
    return Load().ReadString(ASection, AKey, ADefault);
}

int32_t TIniFile::ReadInteger(const std::string& ASection, const std::string& AKey, int32_t ADefault) const
{
    return Load().ReadInteger(ASection, AKey, ADefault);
}

void TIniFile::WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue)
{
    if (FFileName.empty()) throw EIniFileError("Cannot write settings: no file name");
    if (AValue.find_first_of("\r\n") != std::string::npos)
        throw EIniFileError("Cannot store a line break in " + ASection + "/" + AKey + " of \"" + FFileName + "\"");
    std::string text, message;
    if (LoadText(FFileName, text, message) == TLoad::Failed) throw EIniFileError(message);
    SaveText(FFileName, TIniContents(std::move(text)).WithValue(ASection, AKey, AValue));
}

void TIniFile::WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue)
{
    WriteString(ASection, AKey, std::to_string(AValue));
}
