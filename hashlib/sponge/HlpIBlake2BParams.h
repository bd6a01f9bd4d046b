#pragma once
// The BLAKE2b configuration (digest size, key, salt, personalisation) and
// tree configuration that a TBlake2B object reads at every Initialize.
// Both are shared by reference: a change reaches every object holding them
// at its next Initialize. An empty array means none.
#include "sponge/HlpIBlake2ParamsOf.h"

namespace HashLib {

struct TBlake2BTag;
/// {176861A3-B06E-4CA3-A1BB-DDEAFF40BFE1}
using IBlake2BConfig = IBlake2ConfigOf<TBlake2BTag>;
/// {3EFB1A70-4478-4375-BAF6-EF17B3673DA8}
using IBlake2BTreeConfig = IBlake2TreeConfigOf<TBlake2BTag>;
using IBlake2BConfigPtr = std::shared_ptr<IBlake2BConfig>;
using IBlake2BTreeConfigPtr = std::shared_ptr<IBlake2BTreeConfig>;

} // namespace HashLib
