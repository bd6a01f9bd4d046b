#include "permutation/HlpGrindahl512.h"

#include "core/HlpHashLibStartup.h"

namespace HashLib {

namespace {

alignas(64) TGrindahl512::TTables GTables;

// The base table is the column (2, 1, 1, 4, 1, 8, 6, 12) times S(x).
void BuildTables()
{
    Grindahl::BuildTables(GTables, {2, 1, 1, 4, 1, 8, 6, 12});
}

// The tables are static storage: there is nothing to free at exit, and an
// object used by a late destructor still finds them intact.
constexpr THashLibStartup::TTables kTables{THashLibStartup::TTableStep::Grindahl512, &BuildTables, nullptr};
const bool registered = THashLibStartup::RegisterTables(kTables);

} // namespace

const TGrindahl512::TTables& Grindahl512Tables::Get()
{
    THashLibStartup::Initialize();
    // Also when the start-up ran before this unit's registration (an object
    // made by another unit's static initialiser).
    THashLibStartup::EnsureTables(kTables);
    return GTables;
}

TGrindahl512::TGrindahl512() : TGrindahlBase(Grindahl512Tables::Get()) { (void)registered; }

IHashPtr TGrindahl512::Clone() const { return CloneOf(*this); }

} // namespace HashLib
