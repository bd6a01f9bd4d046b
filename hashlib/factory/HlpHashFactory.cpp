#include "factory/HlpHashFactory.h"

#include "checksum/HlpAdler32.h"
#include "checksum/HlpFNV1a64.h"
#include "checksum/HlpFNV64.h"
#include "md/HlpMD4.h"
#include "md/HlpMD5.h"
#include "md/HlpSHA0.h"
#include "md/HlpSHA1.h"
#include "md/HlpSHA2_224.h"
#include "md/HlpSHA2_256.h"
#include "md/HlpSHA2_384.h"
#include "md/HlpSHA2_512.h"
#include "md/HlpSHA2_512_224.h"
#include "md/HlpSHA2_512_256.h"
#include "sponge/HlpBlake3.h"

#include <iterator>

namespace HashLib {

IHashPtr THashFactory::CreateAdler32() { return std::make_shared<TAdler32>(); }
IHashPtr THashFactory::CreateFNV64() { return std::make_shared<TFNV64>(); }
IHashPtr THashFactory::CreateFNV1a64() { return std::make_shared<TFNV1a64>(); }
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
IHashPtr THashFactory::CreateBlake3_256(const TBytes& AKey) { return std::make_shared<TBlake3>(32, AKey); }

namespace {
struct TRow {
    const char* Name;
    THashFactory::TCreateFunction Create;
};

// One row per create function that takes no arguments; a new algorithm adds
// its rows here.
constexpr TRow kRows[] = {
    {"CreateAdler32", &THashFactory::CreateAdler32},
    {"CreateFNV64", &THashFactory::CreateFNV64},
    {"CreateFNV1a64", &THashFactory::CreateFNV1a64},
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
    // The list entry hashes with an empty key.
    {"CreateBlake3_256", [] { return THashFactory::CreateBlake3_256({}); }},
};
} // namespace

THashFactory::TCreateFunction THashFactory::Find(const std::string& AName)
{
    for (const TRow& row : kRows)
        if (AName == row.Name) return row.Create;
    return nullptr;
}

std::vector<std::string> THashFactory::Names()
{
    std::vector<std::string> names;
    for (const TRow& row : kRows) names.emplace_back(row.Name);
    return names;
}

} // namespace HashLib
