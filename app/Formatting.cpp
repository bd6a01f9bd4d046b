#include "Formatting.h"

#include "core/HlpStreams.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace HashLib;

std::string FormatElapsed(int32_t AMilliseconds)
{
    if (AMilliseconds <= 1000) return std::to_string(AMilliseconds) + " ms";
    int32_t seconds = AMilliseconds / 1000;
    const int32_t rest = AMilliseconds % 1000;
    if (rest > 500 || (rest == 500 && (seconds & 1) != 0)) ++seconds;
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60) + " min/sec";
}

std::string FormatFileSize(int64_t ASize)
{
    static const char* const kPrefixes[] = {"", "Ki", "Mi", "Gi", "Ti", "Pi", "Ei", "Zi", "Yi"};
    // The unit is the exact floor of the base-1024 logarithm, taken before
    // the rounding, so 1048575 reads "1024.00 KiB". Counted in integers, since
    // a floating-point logarithm rounds up just below 1024^6.
    int i = 0;
    for (int64_t rest = ASize; rest >= 1024; rest /= 1024) ++i;
    const long double v = static_cast<long double>(ASize) / std::pow(1024.0L, i);
    char text[64];
    std::snprintf(text, sizeof text, "%.2Lf %sB", v, kPrefixes[i]);
    return text;
}

int64_t MeasureFile(const std::string& AFileName)
{
    // A pipe or device is refused here, as a folder is: it has no length.
    const int fd = OpenRegularFile(AFileName, O_RDWR);
    struct stat st {};
    const int rc = ::fstat(fd, &st);
    const int error = errno;
    ::close(fd);
    if (rc != 0) throw EFOpenError("Cannot get size of \"" + AFileName + "\": " + std::strerror(error));
    return st.st_size;
}

std::string ExtractFileName(const std::string& APath)
{
    const size_t slash = APath.rfind('/');
    return slash == std::string::npos ? APath : APath.substr(slash + 1);
}

std::string FileInfoCaption(const std::string& APath, int64_t ASize)
{
    return "File: " + ExtractFileName(APath) + " " + FormatFileSize(ASize);
}

std::string LowerHex(uint64_t AValue, int AMinDigits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", AMinDigits, static_cast<unsigned long long>(AValue));
    return text;
}
