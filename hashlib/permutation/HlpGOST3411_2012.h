#pragma once
// GOST R 34.11-2012 "Streebog" (RFC 6986), 256 and 512 bits. The iteration
// constants, the LPS tables and the initial values are built by the
// library's start-up.
//
// Every 512-bit value is held as eight 64-bit words, word 0 least
// significant. A message block loaded little-endian is then the standard's
// block m (whose least significant byte is the block's first byte), and the
// digest is h written least significant byte first: the reverse of the
// hexadecimal that RFC 6986 prints.
#include "core/HlpHash.h"

#include <array>

namespace HashLib {

class TGOST3411_2012 : public THash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    using TWords = std::array<uint64_t, 8>;

    void Initialize() override;
    /// HashSize bytes: the 512-bit result, or its most significant half
    /// (bytes 32..63 of the 512-bit form) for the 256-bit variant.
    IHashResultPtr TransformFinal() override;

    /// Table AIndex (0..7) of the start-up: entry b is the linear map l of
    /// pi(b) placed in byte AIndex; 256 words.
    static const uint64_t* LPSTable(int AIndex);
    /// Iteration constant C(AIndex + 1), AIndex 0..11.
    static const TWords& RoundConstant(int AIndex);

    /// The compression this process uses: "portable", or "avx512" (with
    /// VBMI and GFNI).
    static const char* ActivePath();

protected:
    TGOST3411_2012(int32_t AHashSize, const TWords& AIV);
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

private:
    TWords IV;
    TWords N;     // bits processed
    TWords Sigma; // sum of the blocks modulo 2^512
    TWords State; // the chaining value h
    std::array<uint8_t, 64> Block; // the partial block, in message order
    int32_t BlockLength = 0;
};

class TGOST3411_2012_256 final : public TGOST3411_2012 {
public:
    TGOST3411_2012_256();
    IHashPtr Clone() const override;
};

class TGOST3411_2012_512 final : public TGOST3411_2012 {
public:
    TGOST3411_2012_512();
    IHashPtr Clone() const override;
};

} // namespace HashLib
