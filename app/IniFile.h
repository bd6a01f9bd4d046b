#pragma once
// The settings and language files: plain INI text, section and key names
// matched with only A-Z folded. The file is read anew by every call and
// rewritten whole by every write; nothing is cached.
#include <cstdint>
#include <stdexcept>
#include <string>

class EIniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFile {
public:
    /// An empty name stands for no file: every read gives its default.
    explicit TIniFile(std::string AFileName);

    const std::string& FileName() const { return FFileName; }

    /// The value (blanks around it removed), or ADefault when the file,
    /// section or key is missing or the file cannot be read.
    std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    /// A decimal value in the 32-bit range, else ADefault.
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
