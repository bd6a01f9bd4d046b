// Peers of BLAKE3: the BLAKE3 team's C implementation, which picks its
// fastest code for this processor itself (QUILLSUM_ISA does not cap it).
#include "BenchPeers.h"

#include <blake3.h>

namespace {

using namespace bench;

TMaybePeer Blake3C()
{
    TPeer peer;
    peer.Label = "BLAKE3 C";
    peer.Run = [](benchmark::State& AState, const TBytes& AData) {
        blake3_hasher hasher;
        uint8_t out[BLAKE3_OUT_LEN];
        for (auto _ : AState) {
            blake3_hasher_init(&hasher);
            blake3_hasher_update(&hasher, AData.data(), AData.size());
            blake3_hasher_finalize(&hasher, out, sizeof out);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    };
    peer.Digest = [](const TBytes& AData) {
        blake3_hasher hasher;
        blake3_hasher_init(&hasher);
        blake3_hasher_update(&hasher, AData.data(), AData.size());
        TBytes out(BLAKE3_OUT_LEN);
        blake3_hasher_finalize(&hasher, out.data(), out.size());
        return out;
    };
    peer.Note = "its own best path";
    return {peer, {}};
}

const bool registered = AddPeer("CreateBlake3_256", Blake3C());

} // namespace
