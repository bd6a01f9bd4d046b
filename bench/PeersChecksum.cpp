// Peers of the checksums and fast hashes.
#include "BenchPeers.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

namespace {

using namespace bench;

// A one-shot checksum function as a peer: AChecksum(AData) is the value,
// delivered as ASize bytes, most significant first.
template <typename F>
TPeer ChecksumPeer(const std::string& ALabel, F AChecksum, int ASize, const std::string& ANote = {})
{
    TPeer peer;
    peer.Label = ALabel;
    peer.Run = [AChecksum](benchmark::State& AState, const TBytes& AData) {
        for (auto _ : AState) {
            auto sum = AChecksum(AData);
            benchmark::DoNotOptimize(sum);
        }
    };
    peer.Digest = [AChecksum, ASize](const TBytes& AData) { return BigEndianBytes(AChecksum(AData), ASize); };
    peer.Note = ANote;
    return peer;
}

uint64_t ZlibAdler32(const TBytes& AData) { return adler32_z(1, AData.data(), AData.size()); }
uint64_t IsalAdler32(const TBytes& AData) { return isal_adler32(1, AData.data(), AData.size()); }

constexpr uint64_t kFnvPrime = 0x100000001B3;

// What a caller would write by hand: the floor a library object's fixed
// cost is measured against.
uint64_t PlainFnv64(const TBytes& AData)
{
    uint64_t h = 0;
    for (uint8_t b : AData) h = (h * kFnvPrime) ^ b;
    return h;
}

uint64_t PlainFnv1a64(const TBytes& AData)
{
    uint64_t h = 0xCBF29CE484222325;
    for (uint8_t b : AData) h = (h ^ b) * kFnvPrime;
    return h;
}

const bool registered = AddPeer("CreateAdler32", {ChecksumPeer("zlib adler32", ZlibAdler32, 4), {}}) &&
                        AddPeer("CreateAdler32", {ChecksumPeer("ISA-L isal_adler32", IsalAdler32, 4), {}}) &&
                        AddPeer("CreateFNV64", {ChecksumPeer("plain loop FNV64", PlainFnv64, 8, "inline loop"), {}}) &&
                        AddPeer("CreateFNV1a64",
                                {ChecksumPeer("plain loop FNV1a64", PlainFnv1a64, 8, "inline loop"), {}});

} // namespace
