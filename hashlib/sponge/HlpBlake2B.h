#pragma once
// BLAKE2b (RFC 7693) with the key, salt, personalisation and tree
// parameters of the BLAKE2 paper, taken from its configuration objects.
#include "sponge/HlpBlake2BParams.h"
#include "sponge/HlpBlake2Of.h"

namespace HashLib {

namespace Blake2BCompress {
/// Adds AIncrement to the counter T1:T0 and compresses, for each of
/// ABlockCount consecutive blocks at ABlocks, with the flags AF0 and AF1.
using TFunction = void (*)(uint64_t* AState, uint64_t& AT0, uint64_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
                           uint64_t AIncrement, uint64_t AF0, uint64_t AF1);
void Portable(uint64_t* AState, uint64_t& AT0, uint64_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
              uint64_t AIncrement, uint64_t AF0, uint64_t AF1);
/// Needs AVX2.
void Avx2(uint64_t* AState, uint64_t& AT0, uint64_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
          uint64_t AIncrement, uint64_t AF0, uint64_t AF1);
/// Needs AVX-512 F and VL.
void Avx512(uint64_t* AState, uint64_t& AT0, uint64_t& AT1, const uint8_t* ABlocks, size_t ABlockCount,
            uint64_t AIncrement, uint64_t AF0, uint64_t AF1);
/// The one this process uses, chosen on first use.
TFunction Chosen();

/// RFC 7693's initialisation vector.
alignas(32) inline constexpr uint64_t IV[8] = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1,
                                     0x510E527FADE682D1, 0x9B05688C2B3E6C1F, 0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};
} // namespace Blake2BCompress

struct TBlake2BAlgorithmTraits : TBlake2BTraits {
    using TParams = Blake2BParams;
    static constexpr const uint64_t* IV = Blake2BCompress::IV;
    static Blake2BCompress::TFunction Compress() { return Blake2BCompress::Chosen(); }
};

class TBlake2B final : public TBlake2Of<TBlake2BAlgorithmTraits> {
public:
    /// Null AConfig: the 512-bit default. With ADoKeyBlock false a key
    /// only sets the key length in the parameter block.
    explicit TBlake2B(IBlake2BConfigPtr AConfig = nullptr, IBlake2BTreeConfigPtr ATreeConfig = nullptr,
                      bool ADoKeyBlock = true)
        : TBlake2Of(std::move(AConfig), std::move(ATreeConfig), ADoKeyBlock)
    {
    }
    IHashPtr Clone() const override { return CopyInstance<TBlake2B>(); }
    /// The compression function this process uses: "portable", "avx2" or "avx512".
    static const char* ActivePath();
};

} // namespace HashLib
