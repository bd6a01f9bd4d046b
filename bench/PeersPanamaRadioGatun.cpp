// Peers of Panama and RadioGatun. Crypto++ has Panama (its little-endian
// form is the published one). Nothing on
// Debian implements RadioGatun; RadioGatun[64] is measured against this
// library's portable SHA-256 as a yardstick.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include "PeerLibs.h"

#include "core/HlpBits.h"
#include "md/HlpSHA2_256Base.h"

#include <cryptopp/panama.h>

#include <cstring>

namespace {

using namespace bench;

// SHA-256 straight through the portable block function, whatever the
// processor offers: whole blocks from the message, then the padding.
void PortableSha256(const TBytes& AData, uint8_t* AOutput)
{
    uint32_t state[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                         0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
    const size_t blocks = AData.size() / 64;
    HashLib::SHA256Compress::Portable(state, AData.data(), blocks);
    const size_t rest = AData.size() - 64 * blocks;
    uint8_t tail[128] = {};
    if (rest > 0) std::memcpy(tail, AData.data() + 64 * blocks, rest);
    tail[rest] = 0x80;
    const size_t tailLength = rest < 56 ? 64 : 128;
    Bits::StoreBE64(tail + tailLength - 8, static_cast<uint64_t>(AData.size()) * 8);
    HashLib::SHA256Compress::Portable(state, tail, tailLength / 64);
    for (int i = 0; i < 8; ++i) Bits::StoreBE32(AOutput + 4 * i, state[i]);
}

TMaybePeer PortableSha256Yardstick()
{
    TPeer peer;
    peer.Label = "ours SHA-256 portable";
    peer.Run = [](benchmark::State& AState, const TBytes& AData) {
        uint8_t out[32];
        for (auto _ : AState) {
            PortableSha256(AData, out);
            benchmark::DoNotOptimize(out);
        }
    };
    // Another algorithm: its digest is not ours to compare.
    peer.Note = "yardstick: another algorithm, own code";
    return {peer, {}};
}

const bool registered =
    AddPeer("CreatePanama", CryptoppPeer<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>("Panama-LE")) &&
    AddPeer("CreateRadioGatun64", PortableSha256Yardstick());

} // namespace
