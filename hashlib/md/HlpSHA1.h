#pragma once
// SHA-1 (FIPS 180-1 / FIPS 180-4): SHA-0 with the expansion rotated by one bit.
#include "md/HlpSHA0.h"

namespace HashLib {

class TSHA1 final : public TSHA0 {
public:
    TSHA1();
    IHashPtr Clone() const override;
    void Expand(uint32_t (&AW)[80]) const override;

    /// The block function this process uses: "portable" or "shani".
    static const char* ActivePath();

private:
    /// The SHA extensions when the processor has them, else the portable
    /// block function; decided once per process.
    static TCompressFunction SelectCompress();
};

} // namespace HashLib
