/*
 * Builds every algorithm object with std::make_shared of its class, so each call returns a fresh
 * object with its own state. The fixed-size BLAKE2 and Snefru creators do no work of their own:
 * they hand a digest length or a level to CreateBlake2B, CreateBlake2S or CreateSnefru, which fill
 * in a default or check the arguments. The kRows table pairs the name of each creator that can be
 * called with no arguments with a pointer to it. Find searches that table by name and Names lists
 * it, both in table order, so a creator without a row cannot be reached by name.
 */
#include "factory/HlpHashFactory.h"

#include "checksum/HlpAdler32.h"
#include "checksum/HlpFNV1a64.h"
#include "checksum/HlpFNV64.h"
#include "checksum/HlpMurmur2_64.h"
#include "checksum/HlpMurmurHash3_x64_128.h"
#include "checksum/HlpMurmurHash3_x86_128.h"
#include "checksum/HlpSipHash.h"
#include "checksum/HlpXXHash32.h"
#include "checksum/HlpXXHash64.h"
#include "core/HlpHashLibException.h"
#include "md/HlpHAS160.h"
#include "md/HlpHaval.h"
#include "md/HlpMD2.h"
#include "md/HlpMD4.h"
#include "md/HlpMD5.h"
#include "md/HlpRIPEMD128.h"
#include "md/HlpRIPEMD160.h"
#include "md/HlpRIPEMD256.h"
#include "md/HlpRIPEMD320.h"
#include "md/HlpSHA0.h"
#include "md/HlpSHA1.h"
#include "md/HlpSHA2_224.h"
#include "md/HlpSHA2_256.h"
#include "md/HlpSHA2_384.h"
#include "md/HlpSHA2_512.h"
#include "md/HlpSHA2_512_224.h"
#include "md/HlpSHA2_512_256.h"
#include "md/HlpTiger.h"
#include "md/HlpTiger2.h"
#include "permutation/HlpGost.h"
#include "permutation/HlpGOST3411_2012.h"
#include "permutation/HlpGrindahl256.h"
#include "permutation/HlpGrindahl512.h"
#include "permutation/HlpPanama.h"
#include "permutation/HlpRadioGatun32.h"
#include "permutation/HlpRadioGatun64.h"
#include "permutation/HlpSnefru.h"
#include "permutation/HlpWhirlPool.h"
#include "sponge/HlpBlake2B.h"
#include "sponge/HlpBlake2S.h"
#include "sponge/HlpBlake3.h"
#include "sponge/HlpSHA3.h"

#include <iterator>

namespace HashLib {

IHashPtr THashFactory::CreateAdler32() { return std::make_shared<TAdler32>(); }
IHashPtr THashFactory::CreateFNV64() { return std::make_shared<TFNV64>(); }
IHashPtr THashFactory::CreateFNV1a64() { return std::make_shared<TFNV1a64>(); }
// Keyed creators return IHashWithKeyPtr, which does not match TCreateFunction, so kRows reaches
// them through AsHash rather than by taking their address directly.
IHashWithKeyPtr THashFactory::CreateXXHash32() { return std::make_shared<TXXHash32>(); }
IHashWithKeyPtr THashFactory::CreateXXHash64() { return std::make_shared<TXXHash64>(); }
IHashWithKeyPtr THashFactory::CreateMurmur2_64() { return std::make_shared<TMurmur2_64>(); }
IHashWithKeyPtr THashFactory::CreateMurmurHash3_x86_128() { return std::make_shared<TMurmurHash3_x86_128>(); }
IHashWithKeyPtr THashFactory::CreateMurmurHash3_x64_128() { return std::make_shared<TMurmurHash3_x64_128>(); }
// The two round counts are plain constructor arguments, and the object is still returned as a
// keyed hash with the key TSipHash2_4 starts with.
IHashWithKeyPtr THashFactory::CreateSipHash2_4() { return std::make_shared<TSipHash2_4>(2, 4); }
IHashPtr THashFactory::CreateMD4() { return std::make_shared<TMD4>(); }
IHashPtr THashFactory::CreateMD5() { return std::make_shared<TMD5>(); }
IHashPtr THashFactory::CreateSHA0() { return std::make_shared<TSHA0>(); }
IHashPtr THashFactory::CreateSHA1() { return std::make_shared<TSHA1>(); }
IHashPtr THashFactory::CreateSHA2_224() { return std::make_shared<TSHA2_224>(); }
IHashPtr THashFactory::CreateSHA2_256() { return std::make_shared<TSHA2_256>(); }
IHashPtr THashFactory::CreateSHA2_384() { return std::make_shared<TSHA2_384>(); }
IHashPtr THashFactory::CreateSHA2_512() { return std::make_shared<TSHA2_512>(); }
IHashPtr THashFactory::CreateSHA2_512_224() { return std::make_shared<TSHA2_512_224>(); }
IHashPtr THashFactory::CreateSHA2_512_256() { return std::make_shared<TSHA2_512_256>(); }
IHashPtr THashFactory::CreateSHA3_224() { return std::make_shared<TSHA3_224>(); }
IHashPtr THashFactory::CreateSHA3_256() { return std::make_shared<TSHA3_256>(); }
IHashPtr THashFactory::CreateSHA3_384() { return std::make_shared<TSHA3_384>(); }
IHashPtr THashFactory::CreateSHA3_512() { return std::make_shared<TSHA3_512>(); }
IHashPtr THashFactory::CreateKeccak_224() { return std::make_shared<TKeccak_224>(); }
IHashPtr THashFactory::CreateKeccak_256() { return std::make_shared<TKeccak_256>(); }
IHashPtr THashFactory::CreateKeccak_288() { return std::make_shared<TKeccak_288>(); }
IHashPtr THashFactory::CreateKeccak_384() { return std::make_shared<TKeccak_384>(); }
IHashPtr THashFactory::CreateKeccak_512() { return std::make_shared<TKeccak_512>(); }

IHashPtr THashFactory::CreateBlake2B(IBlake2BConfigPtr AConfig, IBlake2BTreeConfigPtr ATreeConfig)
{
    // Only AConfig gets a default here; ATreeConfig is passed on as given, null included. Both
    // by-value pointers are moved into the constructor, so the factory keeps no reference of its
    // own.
    if (!AConfig) AConfig = std::make_shared<TBlake2BConfig>(uint8_t{64});
    return std::make_shared<TBlake2B>(std::move(AConfig), std::move(ATreeConfig), true);
}
// Each fixed size builds its configuration with the digest length in bytes, while the name carries
// bits: 20 bytes × 8 = 160.
IHashPtr THashFactory::CreateBlake2B_160() { return CreateBlake2B(std::make_shared<TBlake2BConfig>(uint8_t{20})); }
IHashPtr THashFactory::CreateBlake2B_256() { return CreateBlake2B(std::make_shared<TBlake2BConfig>(uint8_t{32})); }
IHashPtr THashFactory::CreateBlake2B_384() { return CreateBlake2B(std::make_shared<TBlake2BConfig>(uint8_t{48})); }
// This builds the same object as CreateBlake2B() called with no arguments, since both end in a
// 64-byte configuration and a null tree configuration.
IHashPtr THashFactory::CreateBlake2B_512() { return CreateBlake2B(std::make_shared<TBlake2BConfig>(uint8_t{64})); }

IHashPtr THashFactory::CreateBlake2S(IBlake2SConfigPtr AConfig, IBlake2STreeConfigPtr ATreeConfig)
{
    // This has the same shape as CreateBlake2B, with 32 bytes as the size filled in when AConfig
    // is null.
    if (!AConfig) AConfig = std::make_shared<TBlake2SConfig>(uint8_t{32});
    return std::make_shared<TBlake2S>(std::move(AConfig), std::move(ATreeConfig), true);
}
IHashPtr THashFactory::CreateBlake2S_128() { return CreateBlake2S(std::make_shared<TBlake2SConfig>(uint8_t{16})); }
IHashPtr THashFactory::CreateBlake2S_160() { return CreateBlake2S(std::make_shared<TBlake2SConfig>(uint8_t{20})); }
IHashPtr THashFactory::CreateBlake2S_224() { return CreateBlake2S(std::make_shared<TBlake2SConfig>(uint8_t{28})); }
// This matches CreateBlake2S() called with no arguments, because the default there is 32 bytes
// too.
IHashPtr THashFactory::CreateBlake2S_256() { return CreateBlake2S(std::make_shared<TBlake2SConfig>(uint8_t{32})); }
IHashPtr THashFactory::CreateGost() { return std::make_shared<TGost>(); }
IHashPtr THashFactory::CreateGOST3411_2012_256() { return std::make_shared<TGOST3411_2012_256>(); }
IHashPtr THashFactory::CreateGOST3411_2012_512() { return std::make_shared<TGOST3411_2012_512>(); }
IHashPtr THashFactory::CreateWhirlPool() { return std::make_shared<TWhirlPool>(); }

IHashPtr THashFactory::CreateSnefru(int32_t ASecurityLevel, uint8_t AHashSize)
{
    // Both checks run before construction, so a bad call throws without building anything.
    // Example: (0, 20) fails both tests but throws the level message; (8, 24) passes the level
    // check and throws the hash-size message.
    if (ASecurityLevel < 1) throw EArgumentHashLibException(TSnefru::SInvalidSnefruLevel);
    if (AHashSize != 16 && AHashSize != 32) throw EArgumentHashLibException(TSnefru::SInvalidSnefruHashSize);
    return std::make_shared<TSnefru>(ASecurityLevel, AHashSize);
}

// Level 8 is paired with 16 bytes (128 bits) here and 32 bytes (256 bits) below, and both calls
// pass the checks in CreateSnefru.
IHashPtr THashFactory::CreateSnefru_8_128() { return CreateSnefru(8, 16); }
IHashPtr THashFactory::CreateSnefru_8_256() { return CreateSnefru(8, 32); }

IHashPtr THashFactory::CreateMD2() { return std::make_shared<TMD2>(); }
IHashPtr THashFactory::CreateRIPEMD128() { return std::make_shared<TRIPEMD128>(); }
IHashPtr THashFactory::CreateRIPEMD160() { return std::make_shared<TRIPEMD160>(); }
IHashPtr THashFactory::CreateRIPEMD256() { return std::make_shared<TRIPEMD256>(); }
IHashPtr THashFactory::CreateRIPEMD320() { return std::make_shared<TRIPEMD320>(); }
IHashPtr THashFactory::CreateHAS160() { return std::make_shared<THAS160>(); }
IHashPtr THashFactory::CreateHaval_5_128() { return std::make_shared<THaval_5_128>(); }
IHashPtr THashFactory::CreateHaval_5_160() { return std::make_shared<THaval_5_160>(); }
IHashPtr THashFactory::CreateHaval_5_192() { return std::make_shared<THaval_5_192>(); }
IHashPtr THashFactory::CreateHaval_5_224() { return std::make_shared<THaval_5_224>(); }
IHashPtr THashFactory::CreateHaval_5_256() { return std::make_shared<THaval_5_256>(); }
IHashPtr THashFactory::CreateTiger_128() { return std::make_shared<TTiger_128>(); }
IHashPtr THashFactory::CreateTiger_160() { return std::make_shared<TTiger_160>(); }
IHashPtr THashFactory::CreateTiger_192() { return std::make_shared<TTiger_192>(); }
IHashPtr THashFactory::CreateTiger2_128() { return std::make_shared<TTiger2_128>(); }
IHashPtr THashFactory::CreateTiger2_160() { return std::make_shared<TTiger2_160>(); }
IHashPtr THashFactory::CreateTiger2_192() { return std::make_shared<TTiger2_192>(); }
IHashPtr THashFactory::CreateGrindahl256() { return std::make_shared<TGrindahl256>(); }
IHashPtr THashFactory::CreateGrindahl512() { return std::make_shared<TGrindahl512>(); }
IHashPtr THashFactory::CreatePanama() { return std::make_shared<TPanama>(); }
IHashPtr THashFactory::CreateRadioGatun32() { return std::make_shared<TRadioGatun32>(); }
IHashPtr THashFactory::CreateRadioGatun64() { return std::make_shared<TRadioGatun64>(); }
// The key is handed to TBlake3 together with 32 without any length test, so any refusal of a key
// length happens in the TBlake3 constructor, not here.
IHashPtr THashFactory::CreateBlake3_256(const TBytes& AKey) { return std::make_shared<TBlake3>(32, AKey); }

namespace {
// Each row pairs a name with a creator that takes no arguments. Name is a string literal, which
// lets the table be constexpr, and Find compares it by content.
struct TRow {
    const char* Name;
    THashFactory::TCreateFunction Create;
};

// A keyed create function as a row's plain one.
template <IHashWithKeyPtr (*ACreate)()>
IHashPtr AsHash()
{
    // The returned IHashWithKeyPtr converts to IHashPtr here. Each instantiation is a separate
    // ordinary function with the TCreateFunction signature, which is what lets its address sit in
    // the constexpr table.
    return ACreate();
}

// One row per create function that takes no arguments; a new algorithm adds
// its rows here.
constexpr TRow kRows[] = {
    {"CreateAdler32", &THashFactory::CreateAdler32},
    {"CreateFNV64", &THashFactory::CreateFNV64},
    {"CreateFNV1a64", &THashFactory::CreateFNV1a64},
    {"CreateXXHash32", &AsHash<&THashFactory::CreateXXHash32>},
    {"CreateXXHash64", &AsHash<&THashFactory::CreateXXHash64>},
    {"CreateMurmur2_64", &AsHash<&THashFactory::CreateMurmur2_64>},
    {"CreateMurmurHash3_x86_128", &AsHash<&THashFactory::CreateMurmurHash3_x86_128>},
    {"CreateMurmurHash3_x64_128", &AsHash<&THashFactory::CreateMurmurHash3_x64_128>},
    {"CreateSipHash2_4", &AsHash<&THashFactory::CreateSipHash2_4>},
    {"CreateMD4", &THashFactory::CreateMD4},
    {"CreateMD5", &THashFactory::CreateMD5},
    {"CreateSHA0", &THashFactory::CreateSHA0},
    {"CreateSHA1", &THashFactory::CreateSHA1},
    {"CreateSHA2_224", &THashFactory::CreateSHA2_224},
    {"CreateSHA2_256", &THashFactory::CreateSHA2_256},
    {"CreateSHA2_384", &THashFactory::CreateSHA2_384},
    {"CreateSHA2_512", &THashFactory::CreateSHA2_512},
    {"CreateSHA2_512_224", &THashFactory::CreateSHA2_512_224},
    {"CreateSHA2_512_256", &THashFactory::CreateSHA2_512_256},
    {"CreateMD2", &THashFactory::CreateMD2},
    {"CreateRIPEMD128", &THashFactory::CreateRIPEMD128},
    {"CreateRIPEMD160", &THashFactory::CreateRIPEMD160},
    {"CreateRIPEMD256", &THashFactory::CreateRIPEMD256},
    {"CreateRIPEMD320", &THashFactory::CreateRIPEMD320},
    {"CreateHAS160", &THashFactory::CreateHAS160},
    {"CreateHaval_5_128", &THashFactory::CreateHaval_5_128},
    {"CreateHaval_5_160", &THashFactory::CreateHaval_5_160},
    {"CreateHaval_5_192", &THashFactory::CreateHaval_5_192},
    {"CreateHaval_5_224", &THashFactory::CreateHaval_5_224},
    {"CreateHaval_5_256", &THashFactory::CreateHaval_5_256},
    {"CreateTiger_128", &THashFactory::CreateTiger_128},
    {"CreateTiger_160", &THashFactory::CreateTiger_160},
    {"CreateTiger_192", &THashFactory::CreateTiger_192},
    {"CreateTiger2_128", &THashFactory::CreateTiger2_128},
    {"CreateTiger2_160", &THashFactory::CreateTiger2_160},
    {"CreateTiger2_192", &THashFactory::CreateTiger2_192},
    {"CreateSHA3_224", &THashFactory::CreateSHA3_224},
    {"CreateSHA3_256", &THashFactory::CreateSHA3_256},
    {"CreateSHA3_384", &THashFactory::CreateSHA3_384},
    {"CreateSHA3_512", &THashFactory::CreateSHA3_512},
    {"CreateKeccak_224", &THashFactory::CreateKeccak_224},
    {"CreateKeccak_256", &THashFactory::CreateKeccak_256},
    {"CreateKeccak_288", &THashFactory::CreateKeccak_288},
    {"CreateKeccak_384", &THashFactory::CreateKeccak_384},
    {"CreateKeccak_512", &THashFactory::CreateKeccak_512},
    {"CreateBlake2B_160", &THashFactory::CreateBlake2B_160},
    {"CreateBlake2B_256", &THashFactory::CreateBlake2B_256},
    {"CreateBlake2B_384", &THashFactory::CreateBlake2B_384},
    {"CreateBlake2B_512", &THashFactory::CreateBlake2B_512},
    {"CreateBlake2S_128", &THashFactory::CreateBlake2S_128},
    {"CreateBlake2S_160", &THashFactory::CreateBlake2S_160},
    {"CreateBlake2S_224", &THashFactory::CreateBlake2S_224},
    {"CreateBlake2S_256", &THashFactory::CreateBlake2S_256},
    {"CreateGost", &THashFactory::CreateGost},
    {"CreateGOST3411_2012_256", &THashFactory::CreateGOST3411_2012_256},
    {"CreateGOST3411_2012_512", &THashFactory::CreateGOST3411_2012_512},
    {"CreateWhirlPool", &THashFactory::CreateWhirlPool},
    {"CreateSnefru_8_128", &THashFactory::CreateSnefru_8_128},
    {"CreateSnefru_8_256", &THashFactory::CreateSnefru_8_256},
    {"CreateGrindahl256", &THashFactory::CreateGrindahl256},
    {"CreateGrindahl512", &THashFactory::CreateGrindahl512},
    {"CreatePanama", &THashFactory::CreatePanama},
    {"CreateRadioGatun32", &THashFactory::CreateRadioGatun32},
    {"CreateRadioGatun64", &THashFactory::CreateRadioGatun64},
    // The list entry hashes with an empty key.
    {"CreateBlake3_256", [] { return THashFactory::CreateBlake3_256({}); }},
};
} // namespace

// Find scans the table linearly, in table order, with an exact, case-sensitive comparison.
// Find("CreateSnefru_8_128") returns that creator. Find("CreateSnefru") returns null because that
// creator takes arguments and has no row, and Find("createmd5") returns null because the case
// differs.
THashFactory::TCreateFunction THashFactory::Find(const std::string& AName)
{
    for (const TRow& row : kRows)
        if (AName == row.Name) return row.Create;
    return nullptr;
}

// Each call builds a new vector, copying every row's name in kRows order, and Find accepts each of
// the returned names.
std::vector<std::string> THashFactory::Names()
{
    std::vector<std::string> names;
    for (const TRow& row : kRows) names.emplace_back(row.Name);
    return names;
}

} // namespace HashLib
