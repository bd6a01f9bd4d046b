#pragma once
// The one place where algorithm objects are created for the application.
// Every call returns a new, independent object.
#include "core/HlpIHash.h"
#include "core/HlpIHashWithKey.h"
#include "sponge/HlpIBlake2BParams.h"
#include "sponge/HlpIBlake2SParams.h"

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

    // Keyed fast hashes, with their default key or seed.
    static IHashWithKeyPtr CreateXXHash32();
    static IHashWithKeyPtr CreateXXHash64();
    static IHashWithKeyPtr CreateMurmur2_64();
    static IHashWithKeyPtr CreateMurmurHash3_x86_128();
    static IHashWithKeyPtr CreateMurmurHash3_x64_128();
    /// 2 compression and 4 finalisation rounds.
    static IHashWithKeyPtr CreateSipHash2_4();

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

    // MD2, RIPEMD, HAS-160, HAVAL, Tiger and Tiger2.
    static IHashPtr CreateMD2();
    static IHashPtr CreateRIPEMD128();
    static IHashPtr CreateRIPEMD160();
    static IHashPtr CreateRIPEMD256();
    static IHashPtr CreateRIPEMD320();
    static IHashPtr CreateHAS160();
    static IHashPtr CreateHaval_5_128();
    static IHashPtr CreateHaval_5_160();
    static IHashPtr CreateHaval_5_192();
    static IHashPtr CreateHaval_5_224();
    static IHashPtr CreateHaval_5_256();
    static IHashPtr CreateTiger_128();
    static IHashPtr CreateTiger_160();
    static IHashPtr CreateTiger_192();
    static IHashPtr CreateTiger2_128();
    static IHashPtr CreateTiger2_160();
    static IHashPtr CreateTiger2_192();
    // SHA-3 and Keccak.
    static IHashPtr CreateSHA3_224();
    static IHashPtr CreateSHA3_256();
    static IHashPtr CreateSHA3_384();
    static IHashPtr CreateSHA3_512();
    static IHashPtr CreateKeccak_224();
    static IHashPtr CreateKeccak_256();
    static IHashPtr CreateKeccak_288();
    static IHashPtr CreateKeccak_384();
    static IHashPtr CreateKeccak_512();

    // BLAKE2b and BLAKE2s. A null configuration is the largest digest (64
    // and 32 bytes); a null tree configuration is sequential hashing. A key
    // in the configuration is fed as the key block.
    static IHashPtr CreateBlake2B(IBlake2BConfigPtr AConfig = nullptr, IBlake2BTreeConfigPtr ATreeConfig = nullptr);
    static IHashPtr CreateBlake2B_160();
    static IHashPtr CreateBlake2B_256();
    static IHashPtr CreateBlake2B_384();
    static IHashPtr CreateBlake2B_512();
    static IHashPtr CreateBlake2S(IBlake2SConfigPtr AConfig = nullptr, IBlake2STreeConfigPtr ATreeConfig = nullptr);
    static IHashPtr CreateBlake2S_128();
    static IHashPtr CreateBlake2S_160();
    static IHashPtr CreateBlake2S_224();
    static IHashPtr CreateBlake2S_256();
    // GOST R 34.11-94, GOST R 34.11-2012, Snefru, Whirlpool.
    static IHashPtr CreateGost();
    static IHashPtr CreateGOST3411_2012_256();
    static IHashPtr CreateGOST3411_2012_512();
    /// ASecurityLevel >= 1 and AHashSize (bytes) 16 or 32, else
    /// EArgumentHashLibException; the level is checked first.
    static IHashPtr CreateSnefru(int32_t ASecurityLevel, uint8_t AHashSize);
    static IHashPtr CreateSnefru_8_128();
    static IHashPtr CreateSnefru_8_256();
    static IHashPtr CreateWhirlPool();
    // Grindahl, Panama, RadioGatun.
    static IHashPtr CreateGrindahl256();
    static IHashPtr CreateGrindahl512();
    static IHashPtr CreatePanama();
    static IHashPtr CreateRadioGatun32();
    static IHashPtr CreateRadioGatun64();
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
