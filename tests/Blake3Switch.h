#pragma once
// BLAKE3 through the factory once the factory has it: tests that name it
// compile before it lands and switch themselves on when it does.
#include "factory/HlpHashFactory.h"

namespace testutil {

/// CreateBlake3_256(AKey), or null while the factory has no such function.
template <typename AFactory = HashLib::THashFactory>
HashLib::IHashPtr CreateBlake3IfBuilt(const HashLib::TBytes& AKey)
{
    if constexpr (requires { AFactory::CreateBlake3_256(AKey); })
        return AFactory::CreateBlake3_256(AKey);
    else
        return nullptr;
}

} // namespace testutil
