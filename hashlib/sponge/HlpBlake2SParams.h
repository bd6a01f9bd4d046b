#pragma once
// BLAKE2s configuration (digest size, key, salt, personalisation), tree
// configuration, their checks and the 32-byte parameter block.
#include "sponge/HlpBlake2ParamsOf.h"
#include "sponge/HlpIBlake2SParams.h"

namespace HashLib {

class TBlake2SConfig;
class TBlake2STreeConfig;

struct TBlake2STraits {
    using TWord = uint32_t;
    using IConfig = IBlake2SConfig;
    using ITreeConfig = IBlake2STreeConfig;
    using TConfig = TBlake2SConfig;
    using TTreeConfig = TBlake2STreeConfig;
    static constexpr int32_t MaxHashSize = 32; // also the inner-size limit and the tree defaults
    static constexpr int32_t MaxKeyLength = 32;
    static constexpr int32_t SaltLength = 8;
    static constexpr int32_t PersonalisationLength = 8;
    static constexpr uint64_t MaxNodeOffset = (uint64_t{1} << 48) - 1;

    static constexpr const char* SInvalidHashSize =
        "BLAKE2S HashSize must be restricted to one of the following [1 .. 32], \"%d\"";
    static constexpr const char* SInvalidKeyLength = "\"Key\" Length Must Not Be Greater Than 32, \"%d\"";
    static constexpr const char* SInvalidPersonalisationLength =
        "\"Personalisation\" Length Must Be Equal To 8, \"%d\"";
    static constexpr const char* SInvalidSaltLength = "\"Salt\" Length Must Be Equal To 8, \"%d\"";
    static constexpr const char* SInvalidMaxDepthParameter = "MaxDepth Value Should be Between [1 .. 255] for Blake2S";
    static constexpr const char* SInvalidInnerHashSizeParameter =
        "InnerHashSize Value Should be Between [0 .. 32] for Blake2S";
    static constexpr const char* STreeIncorrectInnerHashSize = "Tree Inner Hash Size Must Not Be Greater Than 32, \"%d\"";
    static constexpr const char* SInvalidNodeOffsetParameter =
        "NodeOffset Value Should be Between [0 .. (2^48-1)] for Blake2S";
};

/// Digest size 32 or less; key up to 32 bytes; salt and personalisation
/// none or exactly 8 bytes. Setters check first and store private copies;
/// a failed check changes nothing. The key is wiped on destruction.
class TBlake2SConfig final : public TBlake2ConfigOf<TBlake2STraits> {
public:
    using TBlake2ConfigOf::TBlake2ConfigOf;
};

/// Fan-out, depth, leaf size, node offset and depth, inner digest size and
/// the last-node flag. Starts with leaf size and inner size 32, the rest 0.
class TBlake2STreeConfig final : public TBlake2TreeConfigOf<TBlake2STraits> {};

/// DefaultConfig (32 bytes), SequentialTreeConfig, VerifyConfig and
/// BuildParameterBlock (eight little-endian words of the block).
using Blake2SParams = TBlake2ParamsOf<TBlake2STraits>;

} // namespace HashLib
