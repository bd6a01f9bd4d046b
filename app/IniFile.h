#pragma once
// The settings and language files: plain INI text, section and key names
// matched with only A-Z folded. The file is read anew by every operation and
// rewritten whole by every write; nothing is cached between operations.
//
// The text is kept as lines: a write changes the one line of its key (or
// adds one) and leaves every other line as it was, comments, blank lines,
// lines without "=" and repeated keys included. Of a key written twice in a
// section, the first copy is the one read and the one written.
#include <cstdint>
#include <stdexcept>
#include <string>

class EIniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One file's text, loaded once for several reads within one operation.
class TIniContents {
public:
    /// No file: every read gives its default.
    TIniContents() = default;
    explicit TIniContents(std::string AText);

    /// The value (blanks around it removed) as stored, or ADefault when the
    /// section or key is missing.
    std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    /// As ReadString, decoded as text: a file that is not valid UTF-8 is
    /// taken as Latin-1, so the value always comes back as UTF-8.
    std::string ReadText(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    /// A decimal value in the 32-bit range, else ADefault.
    int32_t ReadInteger(const std::string& ASection, const std::string& AKey, int32_t ADefault) const;

    /// The text with the key's value set: its line changed in place, else a
    /// line added at the end of the section's first block, else the section
    /// added at the end.
    std::string WithValue(const std::string& ASection, const std::string& AKey, const std::string& AValue) const;

private:
    std::string FText;
    bool FUtf8 = true;
};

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
    /// creating a missing folder. Throws EIniFileError on failure.
    void WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue);
    void WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue);

    /// Files larger than this are not parsed: reads give defaults and
    /// writes fail, so a stray huge file is neither loaded nor truncated.
    static constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

private:
    std::string FFileName;
};
