#include "permutation/HlpGrindahl256.h"

#include "core/HlpHashLibStartup.h"

namespace HashLib {

namespace {

alignas(64) TGrindahl256::TTables GTables;
bool GBuilt = false;

// The base table is the AES MixColumns column (2, 1, 1, 3) times S(x), row 0
// most significant; table k is it rotated right by 8k bits.
void BuildTables()
{
    const std::array<uint8_t, 256> s = Grindahl::AesSBox();
    for (int x = 0; x < 256; ++x) {
        const uint8_t v = s[static_cast<size_t>(x)];
        const uint32_t base = static_cast<uint32_t>(Grindahl::Multiply(v, 2)) << 24 | static_cast<uint32_t>(v) << 16 |
                              static_cast<uint32_t>(v) << 8 | Grindahl::Multiply(v, 3);
        for (int k = 0; k < 4; ++k) GTables[k][x] = Bits::RotateRight32(base, 8 * k);
    }
    GBuilt = true;
}

// The tables are static storage: there is nothing to free at exit, and an
// object used by a late destructor still finds them intact.
const bool registered =
    THashLibStartup::RegisterTables(THashLibStartup::TTableStep::Grindahl256, &BuildTables, nullptr);

} // namespace

const TGrindahl256::TTables& Grindahl256Tables::Get()
{
    THashLibStartup::Initialize();
    // A start-up that ran before this unit's registration (an object made
    // by another unit's static initialiser) did not build them.
    static const bool built = GBuilt || (BuildTables(), true);
    (void)built;
    return GTables;
}

TGrindahl256::TGrindahl256() : TGrindahlBase(Grindahl256Tables::Get()) { (void)registered; }

IHashPtr TGrindahl256::Clone() const { return CloneOf(*this); }

} // namespace HashLib
