/*
 * Creates algorithm objects, each call giving a new shared object, and keeps a table that pairs
 * create-function names with those functions. Find scans the table for an exact, case-sensitive
 * match and gives null for an unknown name. Names lists the names in table order.
 */
#include "HlpHashFactory.h"

#include "HlpAdler32.h"
#include "HlpFNV1a64.h"
#include "HlpFNV64.h"

#include <iterator>

IHashPtr THashFactory::CreateAdler32() { return std::make_shared<TAdler32>(); }
IHashPtr THashFactory::CreateFNV64() { return std::make_shared<TFNV64>(); }
IHashPtr THashFactory::CreateFNV1a64() { return std::make_shared<TFNV1a64>(); }

namespace {
// One table entry: the lookup name and the function it resolves to.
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
