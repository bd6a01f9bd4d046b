#pragma once
// The BLAKE2s configuration (digest size, key, salt, personalisation) and
// tree configuration that a TBlake2S object reads at every Initialize.
// Both are shared by reference: a change reaches every object holding them
// at its next Initialize. An empty array means none.
#include "sponge/HlpIBlake2ParamsOf.h"

namespace HashLib {

struct TBlake2STag;
/// {C78DE94A-0290-467D-BE26-D0AD1639076C}
using IBlake2SConfig = IBlake2ConfigOf<TBlake2STag>;
/// {93635D4F-7104-4E4A-BE9B-C608606F620F}
using IBlake2STreeConfig = IBlake2TreeConfigOf<TBlake2STag>;
using IBlake2SConfigPtr = std::shared_ptr<IBlake2SConfig>;
using IBlake2STreeConfigPtr = std::shared_ptr<IBlake2STreeConfig>;

} // namespace HashLib
