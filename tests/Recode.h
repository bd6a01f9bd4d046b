#pragma once
// Text in another encoding, made by the C library's iconv (independent of
// the program's own decoders), as a Windows editor would save it.
#include <iconv.h>

#include <stdexcept>
#include <string>

inline std::string Recode(const std::string& AText, const char* ATo, const char* AFrom = "UTF-8")
{
    const iconv_t cd = ::iconv_open(ATo, AFrom);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv for ") + ATo);
    std::string in = AText, out(AText.size() * 4 + 8, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    const size_t done = ::iconv(cd, &src, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<size_t>(-1)) throw std::runtime_error("iconv failed");
    out.resize(out.size() - outLeft);
    return out;
}
