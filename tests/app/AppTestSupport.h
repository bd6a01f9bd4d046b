/*
 * Helpers for the application tests: a temporary folder that removes itself, whole-file byte write
 * and read, repeatable pseudo-random content and a root check. When mkdtemp fails, TTempDir's Path
 * is empty.
 */
#pragma once
// Temporary folders and files for the application tests.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class TTempDir {
public:
    TTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillsum-app-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why the buffer is passed. On failure
        // FPath stays empty.
        if (::mkdtemp(pattern.data())) FPath = pattern;
    }
    ~TTempDir()
    {
        // Every filesystem call here takes an error_code, so cleanup never throws out of the
        // destructor.
        std::error_code ec;
        // Make read-only folders removable again.
        for (auto it = std::filesystem::recursive_directory_iterator(FPath, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        // The permission pass comes first because entries in a folder without owner write and
        // execute cannot be deleted.
        std::filesystem::remove_all(FPath, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return FPath; }
    std::string File(const std::string& AName) const { return FPath + "/" + AName; }

private:
    std::string FPath;
};

inline void WriteFileBytes(const std::string& APath, const std::string& AContent)
{
    std::ofstream out(APath, std::ios::binary | std::ios::trunc);
    out.write(AContent.data(), static_cast<std::streamsize>(AContent.size()));
}

inline std::string ReadFileBytes(const std::string& APath)
{
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A xorshift generator with shifts 13, 17 and 5; each output byte is the low 8 bits of the state.
// The same seed always gives the same bytes. Seed 0 starts the state at 12345, so it never sticks
// at zero.
inline std::string PatternBytes(size_t ALength, uint32_t ASeed = 1)
{
    std::string s(ALength, '\0');
    uint32_t x = ASeed * 2654435761u + 12345u;
    for (char& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

inline bool RunningAsRoot() { return ::geteuid() == 0; }
