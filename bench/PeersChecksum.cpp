// Peers of the checksums and fast hashes.
#include "BenchPeers.h"

#include <zlib.h>

namespace {

using namespace bench;

TMaybePeer ZlibAdler32()
{
    TPeer peer;
    peer.Label = "zlib adler32";
    peer.Run = [](benchmark::State& AState, const TBytes& AData) {
        for (auto _ : AState) {
            uLong sum = adler32_z(1, AData.data(), AData.size());
            benchmark::DoNotOptimize(sum);
        }
    };
    peer.Digest = [](const TBytes& AData) { return BigEndianBytes(adler32_z(1, AData.data(), AData.size()), 4); };
    return {peer, {}};
}

const bool registered = AddPeer("CreateAdler32", ZlibAdler32());

} // namespace
