#pragma once
// BLAKE2s (RFC 7693) with the key, salt, personalisation and tree
// parameters of the BLAKE2 paper, taken from its configuration objects.
#include "sponge/HlpBlake2SParams.h"
#include "sponge/HlpBlake2Of.h"

namespace HashLib {

namespace Blake2SCompress {
/// Adds AIncrement to the counter T1:T0 and compresses, for each of
/// ABlockCount consecutive blocks at ABlocks, with the flags AF0 and AF1.
using TFunction = void (*)(uint32_t* AState, uint32_t& AT0, uint32_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
                           uint32_t AIncrement, uint32_t AF0, uint32_t AF1);
void Portable(uint32_t* AState, uint32_t& AT0, uint32_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
              uint32_t AIncrement, uint32_t AF0, uint32_t AF1);
/// Needs SSE4.1 and SSSE3.
void Sse41(uint32_t* AState, uint32_t& AT0, uint32_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
          uint32_t AIncrement, uint32_t AF0, uint32_t AF1);
/// Needs AVX-512 F and VL.
void Avx512(uint32_t* AState, uint32_t& AT0, uint32_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
            uint32_t AIncrement, uint32_t AF0, uint32_t AF1);
/// The one this process uses, chosen on first use.
TFunction Chosen();

/// RFC 7693's initialisation vector.
alignas(32) inline constexpr uint32_t IV[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                     0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
} // namespace Blake2SCompress

struct TBlake2SAlgorithmTraits : TBlake2STraits {
    using TParams = Blake2SParams;
    static constexpr const uint32_t* IV = Blake2SCompress::IV;
    static Blake2SCompress::TFunction Compress() { return Blake2SCompress::Chosen(); }
};

class TBlake2S final : public TBlake2Of<TBlake2SAlgorithmTraits> {
public:
    /// Null AConfig: the 256-bit default. With ADoKeyBlock false a key
    /// only sets the key length in the parameter block.
    explicit TBlake2S(IBlake2SConfigPtr AConfig = nullptr, IBlake2STreeConfigPtr ATreeConfig = nullptr,
                      bool ADoKeyBlock = true)
        : TBlake2Of(std::move(AConfig), std::move(ATreeConfig), ADoKeyBlock)
    {
    }
    IHashPtr Clone() const override { return CopyInstance<TBlake2S>(); }
    /// The compression function this process uses: "portable", "sse41" or "avx512".
    static const char* ActivePath();
};

} // namespace HashLib
