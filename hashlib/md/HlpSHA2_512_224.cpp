/*
 * SHA-512/224 runs the shared SHA-2 64-bit rounds from its own start value.
 */
#include "md/HlpSHA2_512_224.h"

namespace HashLib {

// 28 bytes: GetResult writes words 0..2 whole, then only the upper 32 bits of word 3.
TSHA2_512_224::TSHA2_512_224() : TSHA2_512Base(28) {}

void TSHA2_512_224::Initialize()
{
    State = {0x8C3D37C819544DA2, 0x73E1996689DCD4D6, 0x1DFAB7AE32FF9C82, 0x679DD514582F9FCF,
             0x0F6D2B697BD44DA8, 0x77E36F7304C48942, 0x3F9D85A86A1D36C8, 0x1112E6AD91D692A1};
    TSHA2_512Base::Initialize();
}

IHashPtr TSHA2_512_224::Clone() const { return CloneOf(*this); }

} // namespace HashLib
