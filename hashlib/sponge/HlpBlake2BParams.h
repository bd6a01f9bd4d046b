#pragma once
// BLAKE2b configuration (digest size, key, salt, personalisation), tree
// configuration, their checks and the 64-byte parameter block.
#include "sponge/HlpBlake2ParamsOf.h"
#include "sponge/HlpIBlake2BParams.h"

namespace HashLib {

class TBlake2BConfig;
class TBlake2BTreeConfig;

struct TBlake2BTraits {
    using TWord = uint64_t;
    using IConfig = IBlake2BConfig;
    using ITreeConfig = IBlake2BTreeConfig;
    using TConfig = TBlake2BConfig;
    using TTreeConfig = TBlake2BTreeConfig;
    static constexpr int32_t MaxHashSize = 64; // also the inner-size limit and the tree defaults
    static constexpr int32_t MaxKeyLength = 64;
    static constexpr int32_t SaltLength = 16;
    static constexpr int32_t PersonalisationLength = 16;
    static constexpr uint64_t MaxNodeOffset = UINT64_MAX;

    static constexpr const char* SInvalidHashSize =
        "BLAKE2B HashSize must be restricted to one of the following [1 .. 64], \"%d\"";
    static constexpr const char* SInvalidKeyLength = "\"Key\" Length Must Not Be Greater Than 64, \"%d\"";
    static constexpr const char* SInvalidPersonalisationLength =
        "\"Personalisation\" Length Must Be Equal To 16, \"%d\"";
    static constexpr const char* SInvalidSaltLength = "\"Salt\" Length Must Be Equal To 16, \"%d\"";
    static constexpr const char* SInvalidMaxDepthParameter = "MaxDepth Value Should be Between [1 .. 255] for Blake2B";
    static constexpr const char* SInvalidInnerHashSizeParameter =
        "InnerHashSize Value Should be Between [0 .. 64] for Blake2B";
    static constexpr const char* STreeIncorrectInnerHashSize = "Tree Inner Hash Size Must Not Be Greater Than 64, \"%d\"";
};

/// Digest size 64 or less; key up to 64 bytes; salt and personalisation
/// none or exactly 16 bytes. Setters check first and store private copies;
/// a failed check changes nothing. The key is wiped on destruction.
class TBlake2BConfig final : public TBlake2ConfigOf<TBlake2BTraits> {
public:
    using TBlake2ConfigOf::TBlake2ConfigOf;
};

/// Fan-out, depth, leaf size, node offset and depth, inner digest size and
/// the last-node flag. Starts with leaf size and inner size 64, the rest 0.
class TBlake2BTreeConfig final : public TBlake2TreeConfigOf<TBlake2BTraits> {};

/// DefaultConfig (64 bytes), SequentialTreeConfig, VerifyConfig and
/// BuildParameterBlock (eight little-endian words of the block).
using Blake2BParams = TBlake2ParamsOf<TBlake2BTraits>;

} // namespace HashLib
