#pragma once
// Small helpers shared by the library tests.
#include "core/HlpHashLibTypes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testutil {

using HashLib::TBytes;

inline TBytes Bytes(const std::string& AText) { return TBytes(AText.begin(), AText.end()); }

/// Byte i = i mod 251: long deterministic messages without storing them.
inline TBytes Mod251(size_t ALength)
{
    TBytes b(ALength);
    for (size_t i = 0; i < ALength; ++i) b[i] = static_cast<uint8_t>(i % 251);
    return b;
}

inline std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

inline std::string Hex(const TBytes& ABytes)
{
    static const char* d = "0123456789abcdef";
    std::string s;
    for (uint8_t b : ABytes) {
        s += d[b >> 4];
        s += d[b & 15];
    }
    return s;
}

/// A folder of its own per test, removed at the end.
class TTempDir {
public:
    TTempDir()
    {
        char tmpl[] = "/tmp/quillsum-test-XXXXXX";
        Path = mkdtemp(tmpl);
    }
    ~TTempDir() { std::filesystem::remove_all(Path); }
    std::string File(const std::string& AName, const TBytes& AContent) const
    {
        std::string p = Path + "/" + AName;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(AContent.data()),
                                                 static_cast<std::streamsize>(AContent.size()));
        return p;
    }
    std::string Path;
};

} // namespace testutil
