// The portable absorb loop built with BMI1 and BMI2: chi's and-not becomes
// one ANDN and the rotations RORX, which leave their source intact.
#include "sponge/HlpSHA3.h"
#include "sponge/HlpSHA3Absorb.h"

namespace HashLib {

void KeccakAbsorb::Bmi(uint64_t* AState, const uint8_t* AData, size_t ABlockCount, size_t ALaneCount)
{
    KeccakAbsorbBlocks(AState, AData, ABlockCount, ALaneCount);
}

} // namespace HashLib
