/*
 * Builds error messages by putting string arguments in place of the library's placeholder forms.
 */
#include "core/HlpHashLibException.h"

#include <vector>

namespace HashLib {

std::string FormatMessageText(const char* AText, std::initializer_list<std::string> AArgs)
{
    const std::vector<std::string> args(AArgs);
    std::string out;
    size_t next = 0;
    for (const char* p = AText; *p; ++p) {
        if (*p == '%' && (p[1] == 's' || p[1] == 'd')) {
            // A placeholder with no argument left becomes empty text rather than failing.
            if (next < args.size()) out += args[next];
            ++next;
            ++p;
        } else if (*p == '%' && p[1] >= '0' && p[1] <= '9' && p[2] == ':' && (p[3] == 'd' || p[3] == 's')) {
            size_t i = static_cast<size_t>(p[1] - '0');
            if (i < args.size()) out += args[i];
            next = i + 1;
            p += 3;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace HashLib
