#pragma once
// The settings and language files: plain INI text, section and key names
// matched with only A-Z folded. The file is read anew by every operation and
// rewritten whole by every write; nothing is cached between operations.
//
// The text is kept as lines: a write changes the one line of its key (or
// adds one) and leaves every other line as it was, comments, blank lines,
// lines without "=" and repeated keys included. Of a key written twice in a
// section, the first copy is the one read and the one written. A file in
// UTF-16 (known by its byte-order mark) is read as text and written back in
// UTF-16, in its byte order.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

class EIniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TIniEncoding { Bytes, Utf16LE, Utf16BE };

/// One file's text, loaded once for several reads within one operation.
class TIniContents {
public:
    /// No file: every read gives its default.
    TIniContents() = default;
    /// The file's bytes.
    explicit TIniContents(std::string AText);

    TIniEncoding Encoding() const { return FEncoding; }

    /// The value (blanks around it removed) as stored (as UTF-8 for a UTF-16
    /// file), or ADefault when the section or key is missing.
    std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    /// As ReadString, decoded as text, so the value always comes back as
    /// UTF-8: a value that is valid UTF-8 as it is, any other as Windows-1252.
    std::string ReadText(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    /// A decimal value in the 32-bit range, else ADefault.
    int32_t ReadInteger(const std::string& ASection, const std::string& AKey, int32_t ADefault) const;

    /// The file's bytes with the key's value set: its line changed in place,
    /// else a line added at the end of the section's first block, else the
    /// section added at the end. Throws EIniFileError for a UTF-16 file that
    /// is not well-formed or a value that is not UTF-8, which UTF-16 cannot
    /// hold unchanged.
    std::string WithValue(const std::string& ASection, const std::string& AKey, const std::string& AValue) const;

private:
    std::string TextWithValue(const std::string& ASection, const std::string& AKey, const std::string& AValue) const;

    std::string FText; // UTF-8 for a UTF-16 file, else the bytes as stored
    TIniEncoding FEncoding = TIniEncoding::Bytes;
    bool FWellFormed = true;
};

/// How a save reaches a settings file that exists.
enum class TSaveRoad {
    Replace, // a new file written beside it and renamed over it
    InPlace, // the file itself rewritten
};
/// Replace only when the new file would be what the old one was to others:
/// a regular file with one link, owned by AUser and by ANewGroup (the group
/// a new file in its folder gets), without extended attributes (ACLs,
/// labels). A symbolic link is followed before this is asked. The save
/// itself also writes in place where the folder is append-only or
/// immutable, where the new file would not have the old one's inode flags, and
/// where the rename is refused (a bind-mounted file).
TSaveRoad ChooseSaveRoad(const struct stat& AFile, bool AExtendedAttributes, uid_t AUser, gid_t ANewGroup);

class TIniFile {
public:
    /// An empty name stands for no file: every read gives its default.
    explicit TIniFile(std::string AFileName);

    const std::string& FileName() const { return FFileName; }

    /// The file's text, or empty contents when the file is missing or cannot
    /// be read (a folder, a pipe, a file over kMaxFileSize).
    TIniContents Load() const;

    std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    int32_t ReadInteger(const std::string& ASection, const std::string& AKey, int32_t ADefault) const;

    /// Loads the file, sets the value and saves the whole file at once,
    /// creating a missing folder. The file keeps its owner, group, mode,
    /// attributes, inode flags, links and mounts, and a link is followed to
    /// the file it names (created when missing, with what any new file there
    /// gets: the umask's mode or the folder's default ACL). Nothing is left
    /// beside it. Throws EIniFileError on failure, naming the folder when no
    /// file could be made there; the file then holds its old text.
    void WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue);
    void WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue);

    /// Files larger than this are not parsed: reads give defaults and
    /// writes fail, so a stray huge file is neither loaded nor truncated.
    static constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

private:
    std::string FFileName;
};
