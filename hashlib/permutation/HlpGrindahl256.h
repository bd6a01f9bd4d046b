#pragma once
// Grindahl-256: 13 columns of 4 bytes, one 32-bit message word per round,
// a 256-bit digest.
#include "permutation/HlpGrindahlBase.h"

namespace HashLib {

class TGrindahl256 : public TGrindahlBase<uint32_t, 1, 2, 4, 10> {
public:
    TGrindahl256();
    IHashPtr Clone() const override;
};

namespace Grindahl256Tables {
/// The four round tables (the AES encryption tables Te0 .. Te3); built at
/// start-up, read-only afterwards.
const TGrindahl256::TTables& Get();
} // namespace Grindahl256Tables

} // namespace HashLib
