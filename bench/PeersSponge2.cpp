// Peers of SHA-3, Keccak, BLAKE2b and BLAKE2s: OpenSSL, libb2, librhash,
// Botan (BLAKE2b; Botan 2 has no BLAKE2s) and libsodium's crypto_generichash
// (BLAKE2b), and for Keccak, which OpenSSL 3.0 does not offer, OpenSSL's
// SHA-3 of the same rate (the same permutation work) beside Crypto++'s Keccak.
#include "BenchPeers.h"
#include "PeerLibs.h"

#include <blake2.h>
#include <cryptopp/keccak.h>
#include <sodium.h>

namespace {

using namespace bench;

using TLibb2Hash = int (*)(uint8_t* AOut, const void* AIn, const void* AKey, size_t AOutLength, size_t AInLength,
                           size_t AKeyLength);

/// libb2's one-shot blake2b or blake2s, unkeyed, for an AOutLength-byte digest.
TMaybePeer Libb2Peer(TLibb2Hash AHash, const std::string& ALabel, size_t AOutLength)
{
    TPeer peer;
    peer.Label = "libb2 " + ALabel;
    // Run and Digest capture AHash and AOutLength by value, so the peer no longer depends on this
    // call's arguments.
    peer.Run = [AHash, AOutLength](benchmark::State& AState, const TBytes& AData) {
        // 64 bytes covers the largest length registered below (blake2b-512), and every AOutLength
        // passed in is at most that.
        uint8_t out[64];
        for (auto _ : AState) {
            // A null key with key length 0 makes the hash unkeyed. The arguments follow
            // TLibb2Hash: out, in, key, out length, in length, key length.
            AHash(out, AData.data(), nullptr, AOutLength, AData.size(), 0);
            benchmark::DoNotOptimize(out);
            // ClobberMemory makes the writes to out count as observed, so the call cannot be
            // dropped as dead.
            benchmark::ClobberMemory();
        }
    };
    peer.Digest = [AHash, AOutLength](const TBytes& AData) {
        // The digest buffer is exactly AOutLength bytes, so blake2b-160 is compared as 20 bytes
        // and not 64.
        TBytes out(AOutLength);
        AHash(out.data(), AData.data(), nullptr, AOutLength, AData.size(), 0);
        return out;
    };
    return {peer, {}};
}

/// libsodium's crypto_generichash: BLAKE2b, unkeyed, AOutLength bytes.
TMaybePeer SodiumPeer(size_t AOutLength)
{
    // sodium_init runs each time a libsodium peer is built, twice in this file. A negative result
    // marks the peer absent with a reason.
    if (sodium_init() < 0) return {std::nullopt, "libsodium failed to initialise"};
    TPeer peer;
    peer.Label = "libsodium generichash";
    peer.Run = [AOutLength](benchmark::State& AState, const TBytes& AData) {
        uint8_t out[64];
        for (auto _ : AState) {
            // The null key with length 0 gives unkeyed BLAKE2b of AOutLength bytes: 32 or 64 in
            // the registrations below.
            crypto_generichash(out, AOutLength, AData.data(), AData.size(), nullptr, 0);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    };
    peer.Digest = [AOutLength](const TBytes& AData) {
        TBytes out(AOutLength);
        crypto_generichash(out.data(), AOutLength, AData.data(), AData.size(), nullptr, 0);
        return out;
    };
    return {peer, {}};
}

/// OpenSSL's SHA-3 of Keccak's rate: the same permutation work, another
/// padding byte, so its digest is not compared.
TMaybePeer SameRate(const std::string& ASha3Name)
{
    // If OpenSSL lacks the SHA-3 variant, the absent peer is returned unchanged.
    TMaybePeer peer = OpenSslPeer(ASha3Name);
    if (peer.Peer) {
        // The suffix keeps this peer apart in the report from OpenSSL's real SHA-3 entry of the
        // same name.
        peer.Peer->Label += " (same rate)";
        peer.Peer->Digest = nullptr;
        peer.Peer->Note = "Keccak's permutation and rate; OpenSSL 3.0 has no Keccak digest";
    }
    return peer;
}

// Keccak_288 has only the Crypto++ peer, since Keccak_Final<36> gives 36 bytes (288 bits) and no
// SHA-3 of that size is registered.
const bool registered =
    AddPeer("CreateSHA3_224", OpenSslPeer("SHA3-224")) && AddPeer("CreateSHA3_256", OpenSslPeer("SHA3-256")) &&
    AddPeer("CreateSHA3_384", OpenSslPeer("SHA3-384")) && AddPeer("CreateSHA3_512", OpenSslPeer("SHA3-512")) &&
    AddPeer("CreateKeccak_224", SameRate("SHA3-224")) &&
    AddPeer("CreateKeccak_224", CryptoppPeer<CryptoPP::Keccak_224>("Keccak-224")) &&
    AddPeer("CreateKeccak_256", SameRate("SHA3-256")) &&
    AddPeer("CreateKeccak_256", CryptoppPeer<CryptoPP::Keccak_256>("Keccak-256")) &&
    AddPeer("CreateKeccak_288", CryptoppPeer<CryptoPP::Keccak_Final<36>>("Keccak-288")) &&
    AddPeer("CreateKeccak_384", SameRate("SHA3-384")) &&
    AddPeer("CreateKeccak_384", CryptoppPeer<CryptoPP::Keccak_384>("Keccak-384")) &&
    AddPeer("CreateKeccak_512", SameRate("SHA3-512")) &&
    AddPeer("CreateKeccak_512", CryptoppPeer<CryptoPP::Keccak_512>("Keccak-512")) &&
    AddPeer("CreateBlake2B_160", Libb2Peer(&blake2b, "blake2b-160", 20)) &&
    AddPeer("CreateBlake2B_256", Libb2Peer(&blake2b, "blake2b-256", 32)) &&
    AddPeer("CreateBlake2B_256", SodiumPeer(32)) &&
    AddPeer("CreateBlake2B_384", Libb2Peer(&blake2b, "blake2b-384", 48)) &&
    AddPeer("CreateBlake2B_512", OpenSslPeer("BLAKE2B-512")) &&
    AddPeer("CreateBlake2B_512", Libb2Peer(&blake2b, "blake2b-512", 64)) &&
    AddPeer("CreateBlake2B_512", SodiumPeer(64)) &&
    AddPeer("CreateBlake2B_512", BotanPeer("BLAKE2b(512)")) &&
    AddPeer("CreateBlake2B_512", RhashPeer(RHASH_BLAKE2B, "BLAKE2B")) &&
    AddPeer("CreateBlake2S_128", Libb2Peer(&blake2s, "blake2s-128", 16)) &&
    AddPeer("CreateBlake2S_160", Libb2Peer(&blake2s, "blake2s-160", 20)) &&
    AddPeer("CreateBlake2S_224", Libb2Peer(&blake2s, "blake2s-224", 28)) &&
    AddPeer("CreateBlake2S_256", OpenSslPeer("BLAKE2S-256")) &&
    AddPeer("CreateBlake2S_256", Libb2Peer(&blake2s, "blake2s-256", 32)) &&
    AddPeer("CreateBlake2S_256", BotanPeer("BLAKE2s(256)")) &&
    AddPeer("CreateBlake2S_256", RhashPeer(RHASH_BLAKE2S, "BLAKE2S"));

} // namespace
