/*
 * Lets each typed BLAKE2 test run one case through both the library and libb2. A test fills one
 * TParams, passes it to T::Libb2 for the expected digest and to Ours<T> for the object under test,
 * then compares the bytes. TLibb2 holds the single driver body. TB and TS instantiate it with
 * libb2's BLAKE2b or BLAKE2s state, parameter type, block length and functions. The traits also
 * carry the library's types, names and sizes for the tests, and the libb2 side can start from any
 * byte counter.
 */
#pragma once
// What the BLAKE2b and BLAKE2s tests share: one traits type per variant with
// our classes, the sizes and libb2 (the BLAKE2 authors' own library) as the
// oracle for every digest size, key, salt, personalisation and tree
// parameter.
#include "sponge/HlpBlake2B.h"
#include "sponge/HlpBlake2S.h"

#include <blake2.h>

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace blake2test {

using HashLib::TBytes;

/// Everything libb2 takes, with the defaults of sequential hashing.
struct TParams {
    // Digest length in bytes. The 0 default must be replaced by every caller, and the value
    // reaches libb2 cut to a single byte.
    size_t HashSize = 0;
    TBytes Key, Salt, Personalisation;
    uint8_t FanOut = 1, MaxDepth = 1, NodeDepth = 0, InnerHashSize = 0;
    uint32_t LeafSize = 0;
    uint64_t NodeOffset = 0;
    bool IsLastNode = false;
};

template <typename TState, typename TParam, size_t ABlock>
struct TLibb2 {
    template <typename TInit, typename TUpdate, typename TFinal>
    static TBytes Digest(const TParams& AParams, const TBytes& AData, TInit AInit, TUpdate AUpdate, TFinal AFinal,
                         uint64_t AFirstCounter = 0)
    {
        TParam p;
        // Zeroing first leaves every field not set below at zero, so an absent salt or
        // personalisation, or one shorter than its field, ends up zero-padded.
        std::memset(&p, 0, sizeof(p));
        p.digest_length = static_cast<uint8_t>(AParams.HashSize);
        p.key_length = static_cast<uint8_t>(AParams.Key.size());
        p.fanout = AParams.FanOut;
        p.depth = AParams.MaxDepth;
        p.leaf_length = AParams.LeafSize;
        uint8_t offset[8];
        // The bytes are laid out by hand, low byte first, so the parameter block does not depend
        // on host byte order: NodeOffset 0x0102 gives offset[0] = 0x02 and offset[1] = 0x01, and
        // only sizeof(p.node_offset) of them are copied.
        for (int i = 0; i < 8; ++i) offset[i] = static_cast<uint8_t>(AParams.NodeOffset >> (8 * i));
        std::memcpy(&p.node_offset, offset, sizeof(p.node_offset));
        p.node_depth = AParams.NodeDepth;
        p.inner_length = AParams.InnerHashSize;
        if (!AParams.Salt.empty()) std::memcpy(p.salt, AParams.Salt.data(), AParams.Salt.size());
        if (!AParams.Personalisation.empty())
            std::memcpy(p.personal, AParams.Personalisation.data(), AParams.Personalisation.size());
        TState s;
        if (AInit(&s, &p) != 0) throw std::runtime_error("libb2 refused the parameters");
        // Set after init, which starts from a fresh state, so the last-node flag is still there
        // when the final block is compressed.
        s.last_node = AParams.IsLastNode ? 1 : 0;
        s.t[0] = static_cast<std::remove_reference_t<decltype(s.t[0])>>(AFirstCounter);
        // The high word gets the bits above the word width. Two shifts of half the width avoid a
        // single 64-bit shift of a 64-bit value, which C++ leaves undefined, and for BLAKE2b both
        // forms would give 0. For BLAKE2s, a counter of 0x100000040 gives t[0] = 0x40 and t[1] =
        // 1.
        s.t[1] = static_cast<std::remove_reference_t<decltype(s.t[1])>>(AFirstCounter >> (4 * sizeof(s.t[0])) >> (4 * sizeof(s.t[0])));
        // Keyed BLAKE2 hashes the key, zero-padded to a whole block, ahead of the data. init_param
        // only records key_length, so the driver feeds that block itself.
        if (!AParams.Key.empty()) {
            uint8_t block[ABlock] = {};
            std::memcpy(block, AParams.Key.data(), AParams.Key.size());
            AUpdate(&s, block, ABlock);
        }
        AUpdate(&s, AData.data(), AData.size());
        TBytes out(AParams.HashSize);
        if (AFinal(&s, out.data(), out.size()) != 0) throw std::runtime_error("libb2 final failed");
        return out;
    }
};

struct TB {
    using TAlgorithm = HashLib::TBlake2B;
    using TLibraryTraits = HashLib::TBlake2BTraits;
    using TConfig = HashLib::TBlake2BConfig;
    using TTreeConfig = HashLib::TBlake2BTreeConfig;
    using IConfig = HashLib::IBlake2BConfig;
    using ITreeConfig = HashLib::IBlake2BTreeConfig;
    using TParamsOf = HashLib::Blake2BParams;
    using TWord = uint64_t;
    static constexpr const char* Name = "TBlake2B";
    static constexpr const char* Letter = "B";
    static constexpr size_t Block = 128, MaxHash = 64, SaltLength = 16;
    static TBytes Libb2(const TParams& AParams, const TBytes& AData, uint64_t AFirstCounter = 0)
    {
        return TLibb2<blake2b_state, blake2b_param, 128>::Digest(AParams, AData, &blake2b_init_param,
                                                                  &blake2b_update, &blake2b_final, AFirstCounter);
    }
};

struct TS {
    using TAlgorithm = HashLib::TBlake2S;
    using TLibraryTraits = HashLib::TBlake2STraits;
    using TConfig = HashLib::TBlake2SConfig;
    using TTreeConfig = HashLib::TBlake2STreeConfig;
    using IConfig = HashLib::IBlake2SConfig;
    using ITreeConfig = HashLib::IBlake2STreeConfig;
    using TParamsOf = HashLib::Blake2SParams;
    using TWord = uint32_t;
    static constexpr const char* Name = "TBlake2S";
    static constexpr const char* Letter = "S";
    static constexpr size_t Block = 64, MaxHash = 32, SaltLength = 8;
    static TBytes Libb2(const TParams& AParams, const TBytes& AData, uint64_t AFirstCounter = 0)
    {
        return TLibb2<blake2s_state, blake2s_param, 64>::Digest(AParams, AData, &blake2s_init_param,
                                                                 &blake2s_update, &blake2s_final, AFirstCounter);
    }
};

/// Our object for AParams (tree configuration set from them too).
template <typename T>
std::shared_ptr<typename T::TAlgorithm> Ours(const TParams& AParams, bool AWithTree = true)
{
    auto config = std::make_shared<typename T::TConfig>(static_cast<int32_t>(AParams.HashSize));
    config->SetKey(AParams.Key);
    config->SetSalt(AParams.Salt);
    config->SetPersonalisation(AParams.Personalisation);
    // With AWithTree false the tree config stays null, and the algorithm runs with whatever it
    // uses when no tree is given; the keyed-suite and digest-size tests rely on this.
    std::shared_ptr<typename T::TTreeConfig> tree;
    if (AWithTree) {
        tree = std::make_shared<typename T::TTreeConfig>();
        tree->SetFanOut(AParams.FanOut);
        // MaxDepth 0 is not passed on, which leaves the tree config's own value; the TParams
        // default is 1.
        if (AParams.MaxDepth != 0) tree->SetMaxDepth(AParams.MaxDepth);
        tree->SetNodeDepth(AParams.NodeDepth);
        tree->SetInnerHashSize(AParams.InnerHashSize);
        tree->SetLeafSize(AParams.LeafSize);
        tree->SetNodeOffset(AParams.NodeOffset);
        tree->SetIsLastNode(AParams.IsLastNode);
    }
    return std::make_shared<typename T::TAlgorithm>(config, tree, true);
}

} // namespace blake2test
