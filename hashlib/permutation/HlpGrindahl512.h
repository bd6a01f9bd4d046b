#pragma once
// Grindahl-512: 13 columns of 8 bytes, one 64-bit message word per round,
// a 512-bit digest.
#include "permutation/HlpGrindahlBase.h"

namespace HashLib {

class TGrindahl512 : public TGrindahlBase<uint64_t, 1, 2, 3, 4, 5, 6, 7, 8> {
public:
    TGrindahl512();
    IHashPtr Clone() const override;
};

namespace Grindahl512Tables {
/// The eight round tables; built at start-up, read-only afterwards.
const TGrindahl512::TTables& Get();
} // namespace Grindahl512Tables

} // namespace HashLib
