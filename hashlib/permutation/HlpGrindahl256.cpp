#include "permutation/HlpGrindahl256.h"

#include "core/HlpHashLibStartup.h"

namespace HashLib {

namespace {

alignas(64) TGrindahl256::TTables GTables;

// The base table is the AES MixColumns column (2, 1, 1, 3) times S(x).
void BuildTables()
{
    Grindahl::BuildTables(GTables, {2, 1, 1, 3});
}

// The tables are static storage: there is nothing to free at exit, and an
// object used by a late destructor still finds them intact.
constexpr THashLibStartup::TTables kTables{THashLibStartup::TTableStep::Grindahl256, &BuildTables, nullptr};
const bool registered = THashLibStartup::RegisterTables(kTables);

} // namespace

const TGrindahl256::TTables& Grindahl256Tables::Get()
{
    THashLibStartup::Initialize();
    // Also when the start-up ran before this unit's registration (an object
    // made by another unit's static initialiser).
    THashLibStartup::EnsureTables(kTables);
    return GTables;
}

TGrindahl256::TGrindahl256() : TGrindahlBase(Grindahl256Tables::Get()) { (void)registered; }

IHashPtr TGrindahl256::Clone() const { return CloneOf(*this); }

} // namespace HashLib
