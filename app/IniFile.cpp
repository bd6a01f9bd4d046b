#include "IniFile.h"

#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
enum class TLoad { Ok, Missing, Failed };

std::string ErrorText(int AError) { return std::strerror(AError); }

// Reads the whole file; AError gets errno (or EFBIG for an oversized file).
TLoad LoadText(const std::string& AFileName, std::string& AText, int& AError)
{
    AText.clear();
    AError = 0;
    const int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        AError = errno;
        return AError == ENOENT ? TLoad::Missing : TLoad::Failed;
    }
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        AError = errno;
        return TLoad::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        AError = EISDIR;
        return TLoad::Failed;
    }
    if (st.st_size > TIniFile::kMaxFileSize) {
        AError = EFBIG;
        return TLoad::Failed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            AError = errno;
            return TLoad::Failed;
        }
        if (n == 0) break;
        AText.append(buffer, static_cast<size_t>(n));
        if (static_cast<int64_t>(AText.size()) > TIniFile::kMaxFileSize) {
            AError = EFBIG;
            return TLoad::Failed;
        }
    }
    return TLoad::Ok;
}

void ConfigureIni(CSimpleIniA& AIni)
{
    AIni.SetUnicode(true); // skips a UTF-8 signature; the text is kept byte for byte
    AIni.SetMultiKey(false);
    AIni.SetMultiLine(false);
    AIni.SetSpaces(false); // "key=value", as the program has always written it
}

bool Parse(const std::string& AText, CSimpleIniA& AIni)
{
    ConfigureIni(AIni);
    return AIni.LoadData(AText.data(), AText.size()) >= 0;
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

TIniFile::TIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {}

std::string TIniFile::ReadString(const std::string& ASection, const std::string& AKey,
                                 const std::string& ADefault) const
{
    if (FFileName.empty()) return ADefault;
    std::string text;
    int error = 0;
    if (LoadText(FFileName, text, error) != TLoad::Ok) return ADefault;
    CSimpleIniA ini;
    if (!Parse(text, ini)) return ADefault;
    const char* value = ini.GetValue(ASection.c_str(), AKey.c_str(), nullptr);
    return value ? std::string(value) : ADefault;
}

int32_t TIniFile::ReadInteger(const std::string& ASection, const std::string& AKey, int32_t ADefault) const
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

void TIniFile::WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue)
{
    if (FFileName.empty()) throw EIniFileError("Cannot write settings: no file name");
    std::string text;
    int error = 0;
    if (LoadText(FFileName, text, error) == TLoad::Failed)
        throw EIniFileError("Cannot read settings file \"" + FFileName + "\": " + ErrorText(error));
    CSimpleIniA ini;
    if (!Parse(text, ini)) throw EIniFileError("Cannot read settings file \"" + FFileName + "\"");
    if (ini.SetValue(ASection.c_str(), AKey.c_str(), AValue.c_str()) < 0)
        throw EIniFileError("Cannot set " + ASection + "/" + AKey + " in \"" + FFileName + "\"");
    std::string out;
    if (ini.Save(out, false) < 0) throw EIniFileError("Cannot save settings file \"" + FFileName + "\"");
    SaveText(FFileName, out);
}

void TIniFile::WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue)
{
    WriteString(ASection, AKey, std::to_string(AValue));
}
