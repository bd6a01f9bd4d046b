#pragma once
// The one place where algorithm objects are created for the application.
// Every call returns a new, independent object.
#include "core/HlpIHash.h"

#include <string>
#include <vector>

namespace HashLib {

class THashFactory {
public:
    using TCreateFunction = IHashPtr (*)();

    // Checksums and fast hashes.
    static IHashPtr CreateAdler32();
    static IHashPtr CreateFNV64();
    static IHashPtr CreateFNV1a64();

    // MD4, MD5, SHA-0, SHA-1.
    static IHashPtr CreateMD4();
    static IHashPtr CreateMD5();
    static IHashPtr CreateSHA0();
    static IHashPtr CreateSHA1();

    // SHA-2.
    static IHashPtr CreateSHA2_224();
    static IHashPtr CreateSHA2_256();
    static IHashPtr CreateSHA2_384();
    static IHashPtr CreateSHA2_512();
    static IHashPtr CreateSHA2_512_224();
    static IHashPtr CreateSHA2_512_256();

    // BLAKE3-256: an empty key hashes plainly, a 32-byte key keyed; any
    // other length is refused.
    static IHashPtr CreateBlake3_256(const TBytes& AKey);

    /// The create function of the given name ("CreateMD5"), or null while
    /// that algorithm is not part of the library.
    static TCreateFunction Find(const std::string& AName);
    /// The names of all create functions that take no arguments.
    static std::vector<std::string> Names();

    THashFactory() = delete;
};

} // namespace HashLib
