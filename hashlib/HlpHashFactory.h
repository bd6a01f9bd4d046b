#pragma once
// The one place where algorithm objects are created for the application.
// Every call returns a new, independent object.
#include "HlpIHash.h"

#include <string>
#include <vector>

class THashFactory {
public:
    using TCreateFunction = IHashPtr (*)();

    // Checksums and fast hashes.
    static IHashPtr CreateAdler32();
    static IHashPtr CreateFNV64();
    static IHashPtr CreateFNV1a64();

    /// The create function of the given name ("CreateMD5"), or null while
    /// that algorithm is not part of the library.
    static TCreateFunction Find(const std::string& AName);
    /// The names of all create functions that take no arguments.
    static std::vector<std::string> Names();

    THashFactory() = delete;
};
