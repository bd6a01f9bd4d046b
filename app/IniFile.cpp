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
#include <linux/fs.h>
#include <random>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

struct TFd {
    int Fd;
    ~TFd()
    {
        if (Fd >= 0) ::close(Fd);
    }
};

// 0, or the errno of the write that failed.
int WriteAll(int AFd, const std::string& AText)
{
    const char* p = AText.data();
    size_t left = AText.size();
    while (left > 0) {
        const ssize_t n = ::write(AFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// Writes AText to a new file, syncs and closes it: 0, or the errno of the
// step that failed.
int FillNew(TFd& AFile, const std::string& AText)
{
    if (const int error = WriteAll(AFile.Fd, AText)) return error;
    if (::fsync(AFile.Fd) != 0) return errno;
    const int closing = AFile.Fd;
    AFile.Fd = -1;
    return ::close(closing) == 0 ? 0 : errno;
}

// From offset 0; false with errno set on failure.
bool WriteAt(int AFd, const std::string& AText)
{
    size_t done = 0;
    while (done < AText.size()) {
        const ssize_t n = ::pwrite(AFd, AText.data() + done, AText.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a chain of symbolic links ends at, whether it exists or not: a
// save writes there and leaves the links as they are. As far as the kernel
// follows a chain when it opens a file (40 links), and no farther.
std::string LinkTarget(const std::string& AFileName, const std::string& ACannot)
{
    constexpr int kMaxLinks = 40;
    std::string path = AFileName;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hop == kMaxLinks) throw EIniFileError(ACannot + ErrorText(ELOOP));
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) throw EIniFileError(ACannot + ErrorText(errno));
        target.resize(static_cast<size_t>(n));
        if (target.empty() || target[0] != '/') {
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = std::move(target);
    }
}

// The group a new file in AFolder gets: the folder's when it passes its
// group on, else this process's.
gid_t NewFileGroup(const std::string& AFolder)
{
    struct stat st {};
    if (::stat(AFolder.c_str(), &st) == 0 && (st.st_mode & S_ISGID)) return st.st_gid;
    return ::getegid();
}

// A new file as any program makes one: mode 0666 less the umask, or what the
// folder's default ACL gives.
int CreateNew(const std::string& APath)
{
    return ::open(APath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// A new file beside ATarget under a name of its own ("ATarget.XXXXXX"), or
// -1 with errno set.
int CreateTemporary(const std::string& ATarget, std::string& AName)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        AName = ATarget + ".";
        for (int i = 0; i < 6; ++i) AName += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = CreateNew(AName);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A second copy that finds no room, where writing in place needs none.
bool NoRoomForACopy(int AError) { return AError == ENOSPC || AError == EDQUOT; }

// True when the file carries extended attributes: an ACL, a label.
bool HasAttributes(int AFd) { return ::flistxattr(AFd, nullptr, 0) > 0; }

// The inode flags (chattr's), 0 where the file system keeps none.
int InodeFlags(int AFd)
{
    int flags = 0;
    return ::ioctl(AFd, FS_IOC_GETFLAGS, &flags) == 0 ? flags : 0;
}

int InodeFlags(const std::string& AFile)
{
    TFd fd{::open(AFile.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC)};
    return fd.Fd < 0 ? 0 : InodeFlags(fd.Fd);
}

// An append-only folder lets a temporary file be made but neither renamed
// nor removed; an immutable one takes none.
bool FolderKeepsItsEntries(const std::string& AFolder)
{
    TFd fd{::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.Fd >= 0) return (InodeFlags(fd.Fd) & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
    // A folder this user may not list still tells its attributes.
    struct statx sx {};
    return ::statx(AT_FDCWD, AFolder.c_str(), 0, 0, &sx) == 0 &&
           (sx.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
}

// A rename the kernel refuses where the file itself may be written: the
// file is a mount point (a bind-mounted settings file), or a security
// module or the file's own flags forbid replacing it.
bool RenameRefused(int AError) { return AError == EBUSY || AError == EPERM; }

// Writes a new file beside ATarget and renames it over it, so the old text
// stays whole until the new one is complete. AOld is the file it replaces
// (null: none), AOldFlags its inode flags. False, with AError, when the road
// cannot be taken: the folder takes no new file, there is no room for a
// second copy, the rename is refused, or the new file would not have AOld's
// owner, permissions and flags and nothing more (0). The temporary file is
// gone then.
bool ReplaceFile(const std::string& ATarget, const std::string& AText, const struct stat* AOld, int AOldFlags,
                 const std::string& ACannot, int& AError)
{
    std::string temp;
    TFd fd{CreateTemporary(ATarget, temp)};
    if (fd.Fd < 0) {
        AError = errno;
        return false;
    }
    const auto giveUp = [&](int AWhy) {
        ::unlink(temp.c_str());
        AError = AWhy;
        return false;
    };
    if (AOld) {
        // Before any byte is in it. A folder's default ACL would reach it.
        struct stat made {};
        if (::fchmod(fd.Fd, AOld->st_mode & 07777) != 0 || ::fstat(fd.Fd, &made) != 0 ||
            made.st_uid != AOld->st_uid || made.st_gid != AOld->st_gid ||
            (made.st_mode & 07777) != (AOld->st_mode & 07777) || HasAttributes(fd.Fd) ||
            InodeFlags(fd.Fd) != AOldFlags)
            return giveUp(0);
    }
    int error = FillNew(fd, AText);
    if (error == 0) {
        if (::rename(temp.c_str(), ATarget.c_str()) == 0) return true;
        error = errno;
        if (RenameRefused(error)) return giveUp(error);
    }
    if (AOld && NoRoomForACopy(error)) return giveUp(error);
    ::unlink(temp.c_str());
    throw EIniFileError(ACannot + ErrorText(error));
}

// A new file written under its own name, where no second name can be made
// or renamed beside it: a half-written file is removed.
void CreateInPlace(const std::string& ATarget, const std::string& AText, const std::string& AFolder,
                   const std::string& ACannot)
{
    TFd fd{CreateNew(ATarget)};
    if (fd.Fd < 0) throw EIniFileError(ACannot + "folder \"" + AFolder + "\": " + ErrorText(errno));
    if (const int error = FillNew(fd, AText)) {
        ::unlink(ATarget.c_str());
        throw EIniFileError(ACannot + ErrorText(error));
    }
}

// Writes the new text over the old in the file itself, which keeps its
// owner, links and attributes. Space for a longer text is reserved first,
// and a failed write puts the old text back, so the file holds one of the
// two unless the disk fails mid-write.
void RewriteInPlace(const std::string& ATarget, const std::string& AText, const std::string& AOld,
                    const std::string& ACannot)
{
    TFd fd{::open(ATarget.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (fd.Fd < 0) throw EIniFileError(ACannot + ErrorText(errno));
    struct stat st {};
    if (::fstat(fd.Fd, &st) != 0) throw EIniFileError(ACannot + ErrorText(errno));
    if (!S_ISREG(st.st_mode)) throw EIniFileError(ACannot + "not a regular file");
    const auto size = static_cast<size_t>(st.st_size);
    if (AText.size() > size &&
        ::fallocate(fd.Fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(AText.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        throw EIniFileError(ACannot + ErrorText(errno));
    const auto restore = [&](int AError) {
        if (WriteAt(fd.Fd, AOld)) (void)::ftruncate(fd.Fd, static_cast<off_t>(AOld.size()));
        return EIniFileError(ACannot + ErrorText(AError));
    };
    if (!WriteAt(fd.Fd, AText)) throw restore(errno);
    // A shorter text: its end is cut only once it is all written.
    if (AText.size() < size && ::ftruncate(fd.Fd, static_cast<off_t>(AText.size())) != 0) throw restore(errno);
    if (::fsync(fd.Fd) != 0) throw EIniFileError(ACannot + ErrorText(errno));
    const int closing = fd.Fd;
    fd.Fd = -1;
    if (::close(closing) != 0) throw EIniFileError(ACannot + ErrorText(errno));
}

// Saves AText over the file that held AOld ("" when it was missing),
// keeping the file's identity: see ChooseSaveRoad.
void SaveText(const std::string& AFileName, const std::string& AText, const std::string& AOld)
{
    const std::string cannot = "Cannot write settings file \"" + AFileName + "\": ";
    const std::string target = LinkTarget(AFileName, cannot);
    const std::filesystem::path path(target);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            throw EIniFileError("Cannot create the folder of settings file \"" + AFileName + "\": " + ec.message());
    }

    int error = 0;
    const bool noTemporary = FolderKeepsItsEntries(folder);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (!noTemporary && ReplaceFile(target, AText, nullptr, 0, cannot, error)) return;
        // A name that fits the folder where its temporary one does not.
        if (noTemporary || error == ENAMETOOLONG || RenameRefused(error))
            return CreateInPlace(target, AText, folder, cannot);
        throw EIniFileError(cannot + "folder \"" + folder + "\": " + ErrorText(error));
    }
    if (::access(target.c_str(), W_OK) != 0) throw EIniFileError(cannot + ErrorText(errno));
    const bool attributes = ::listxattr(target.c_str(), nullptr, 0) > 0;
    if (!noTemporary && ChooseSaveRoad(st, attributes, ::geteuid(), NewFileGroup(folder)) == TSaveRoad::Replace &&
        ReplaceFile(target, AText, &st, InodeFlags(target), cannot, error))
        return;
    RewriteInPlace(target, AText, AOld, cannot);
}
} // namespace

TIniContents::TIniContents(std::string AText)
{
    // UTF-16 is known by its byte-order mark, which is kept as the UTF-8 one.
    if (AText.size() >= 2 && (AText.compare(0, 2, "\xFF\xFE") == 0 || AText.compare(0, 2, "\xFE\xFF") == 0)) {
        FEncoding = AText[0] == '\xFE' ? TIniEncoding::Utf16BE : TIniEncoding::Utf16LE;
        FText = Utf16ToUtf8(AText, FEncoding == TIniEncoding::Utf16BE, FWellFormed);
    } else {
        FText = std::move(AText);
    }
}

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
    // Decided per value: one stray byte elsewhere does not change how the
    // rest of the file reads.
    return TextOfBytes(FText.substr(line.ValueBegin, line.ValueEnd - line.ValueBegin));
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
    if (FEncoding == TIniEncoding::Bytes) return TextWithValue(ASection, AKey, AValue);
    // Written back as it was read: no line in another encoding, and no
    // other character changed.
    if (!FWellFormed) throw EIniFileError("the file is not well-formed UTF-16");
    if (!IsValidUtf8(AValue)) throw EIniFileError("a value that is not UTF-8 text cannot be stored as UTF-16");
    return Utf8ToUtf16(TextWithValue(ASection, AKey, AValue), FEncoding == TIniEncoding::Utf16BE);
}

std::string TIniContents::TextWithValue(const std::string& ASection, const std::string& AKey,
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

TSaveRoad ChooseSaveRoad(const struct stat& AFile, bool AExtendedAttributes, uid_t AUser, gid_t ANewGroup)
{
    const bool keepsAll = S_ISREG(AFile.st_mode) && AFile.st_nlink == 1 && AFile.st_uid == AUser &&
                          AFile.st_gid == ANewGroup && !AExtendedAttributes;
    return keepsAll ? TSaveRoad::Replace : TSaveRoad::InPlace;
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
    std::string saved;
    try {
        saved = TIniContents(text).WithValue(ASection, AKey, AValue);
    } catch (const EIniFileError& e) {
        throw EIniFileError("Cannot write settings file \"" + FFileName + "\": " + e.what());
    }
    SaveText(FFileName, saved, text);
}

void TIniFile::WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue)
{
    WriteString(ASection, AKey, std::to_string(AValue));
}
