#pragma once
// Snefru (Merkle, 1990) with a chosen number of passes and a 128- or 256-bit
// digest. The Snefru function takes the chaining value and one block, 64
// bytes in all, so a block is 64 bytes less the digest.
#include "core/HlpHashCryptoNotBuildIn.h"

namespace HashLib {

class TSnefru final : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    static constexpr const char* SInvalidSnefruLevel =
        "Snefru Security Level Cannot be Less than 1. Standard Level is 8";
    static constexpr const char* SInvalidSnefruHashSize =
        "Snefru HashSize Must be Either 128 bit(16 byte) or 256 bit(32 byte)";
    static constexpr const char* SInvalidHashSize = "Specified HashSize Is Invalid or UnSupported \"%d\"";
    static constexpr const char* SLevelBeyondSBoxes =
        "Snefru Security Level %d Is Above %d, the Highest the S-Boxes Allow";

    /// The level is not checked here (the factory refuses levels below 1);
    /// a level the S-boxes cannot serve is refused when hashing starts, so
    /// nothing is ever read past them. AHashSize must be 16 or 32
    /// (EArgumentHashLibException): other sizes have no Snefru function.
    TSnefru(int32_t ASecurityLevel, uint8_t AHashSize);

    /// "TSnefru_<level>_<bits>".
    std::string GetName() const override;
    void Initialize() override;
    IHashPtr Clone() const override;

    /// The highest level the standard S-boxes of this build allow: pass p
    /// uses boxes 2p and 2p + 1.
    static int32_t MaxSecurityLevel();
    /// S-box AIndex (0..15) of the start-up; 256 words. Null for a box this
    /// build does not have.
    static const uint32_t* SBox(int AIndex);

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

private:
    /// Refuses a level outside 1..MaxSecurityLevel().
    void CheckLevel() const;
    void Absorb(const uint8_t* AData, size_t ABlockCount);

    THashLibUInt32Array State; // the chaining value, word 0 first
    int32_t SecurityLevel;
};

} // namespace HashLib
