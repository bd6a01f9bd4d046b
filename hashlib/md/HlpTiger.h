#pragma once
// Tiger (Anderson and Biham, 1996) with a variable number of passes. The
// classes of the factory use 5 passes; 3 gives the published Tiger.
#include "core/HlpHashCryptoNotBuildIn.h"

#include <string>

namespace HashLib {

/// The four S-boxes t1..t4, generated once by the authors' procedure and
/// kept as constant data.
extern const uint64_t TigerSBoxes[4][256];

/// What Tiger and Tiger2 share: everything but the first padding byte.
class TTigerBase : public TBlockHash, public ICryptoNotBuildIn, public IHashAlgorithm {
public:
    static constexpr const char* SInvalidHashRound = "Specified HashRound Is Invalid or UnSupported \"%d\"";
    static constexpr const char* SInvalidHashSize =
        "Tiger HashSize Must be 128 bit(16 byte), 160 bit(20 byte) or 192 bit(24 byte)";

    /// "TTiger_5_192": the family, the passes and the digest size in bits.
    std::string GetName() const override;
    void Initialize() override;

protected:
    /// AHashSize 16, 20 or 24 (else EArgumentOutOfRangeHashLibException: the
    /// digest is a prefix of the 24-byte state); any pass count is hashed.
    TTigerBase(const char* AFamily, uint8_t APadByte, int32_t AHashSize, uint8_t AHashRound);

    /// Clone's check: only 3, 4, 5 and 8 passes are copied.
    void CheckHashRound() const;

    void Finish() override;
    void TransformBlock(const uint8_t* AData, int32_t ADataLength, int32_t AIndex) override;
    void TransformBlocks(const uint8_t* AData, size_t ABlockCount) override;
    void GetResult(uint8_t* AOutput) override;

    THashLibUInt64Array State;
    int32_t HashRound;

private:
    const char* Family;
    uint8_t PadByte;
};

class TTiger : public TTigerBase {
public:
    TTiger(int32_t AHashSize, uint8_t AHashRound);
    IHashPtr Clone() const override;
};

#define HLP_TIGER_LEAF(Name, Parent)                                                               \
    class Name final : public Parent {                                                             \
    public:                                                                                        \
        Name();                                                                                    \
        IHashPtr Clone() const override;                                                           \
    };

// The leaves' definitions: 5 passes, and a clone of their own class.
#define HLP_TIGER_LEAF_BODY(Name, Parent, Size)                                                    \
    Name::Name() : Parent(Size, 5) {}                                                              \
    IHashPtr Name::Clone() const                                                                   \
    {                                                                                              \
        CheckHashRound();                                                                          \
        return CloneOf(*this);                                                                     \
    }

HLP_TIGER_LEAF(TTiger_128, TTiger)
HLP_TIGER_LEAF(TTiger_160, TTiger)
HLP_TIGER_LEAF(TTiger_192, TTiger)

} // namespace HashLib
