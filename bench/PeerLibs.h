#pragma once
// Peers from the other libraries Debian packages: Botan, Crypto++, librhash,
// mhash, libb2, libsodium, libxxhash and the BLAKE3 team's C code. Each
// helper adapts one library's one-shot road to TPeer; the Peers*.cpp files
// pick the algorithms.
#include "BenchPeers.h"

#include <botan/hash.h>
#include <mhash.h>
#include <rhash.h>

#include <cstring>
#include <memory>

namespace bench {

/// Botan's HashFunction by its name ("Whirlpool", "Streebog-256", "Tiger(24,3)").
inline TMaybePeer BotanPeer(const std::string& AName)
{
    // Never freed: the peer lives in a static registry, and Botan's own
    // allocator may be gone by the time that is destroyed at exit.
    std::shared_ptr<Botan::HashFunction> hash(Botan::HashFunction::create(AName).release(),
                                              [](Botan::HashFunction*) {});
    if (!hash) return {std::nullopt, "Botan " + AName + " unavailable"};
    TPeer peer;
    peer.Label = "Botan " + AName;
    peer.Run = [hash](benchmark::State& AState, const TBytes& AData) {
        uint8_t out[128];
        for (auto _ : AState) {
            hash->update(AData.data(), AData.size());
            hash->final(out);
            benchmark::DoNotOptimize(out);
        }
    };
    peer.Digest = [hash](const TBytes& AData) {
        Botan::secure_vector<uint8_t> d = hash->process(AData.data(), AData.size());
        return TBytes(d.begin(), d.end());
    };
    return {peer, {}};
}

/// A Crypto++ hash class (CryptoPP::RIPEMD160, CryptoPP::Weak::MD2, ...).
template <typename T>
TMaybePeer CryptoppPeer(const std::string& ALabel)
{
    TPeer peer;
    peer.Label = "Crypto++ " + ALabel;
    peer.Run = [](benchmark::State& AState, const TBytes& AData) {
        T hash;
        uint8_t out[T::DIGESTSIZE];
        for (auto _ : AState) {
            hash.Update(AData.data(), AData.size());
            hash.Final(out);
            benchmark::DoNotOptimize(out);
        }
    };
    peer.Digest = [](const TBytes& AData) {
        T hash;
        TBytes out(T::DIGESTSIZE);
        hash.CalculateDigest(out.data(), AData.data(), AData.size());
        return out;
    };
    return {peer, {}};
}

/// A librhash algorithm by its id (RHASH_GOST94, RHASH_SNEFRU256, ...).
inline TMaybePeer RhashPeer(unsigned AHashId, const std::string& ALabel)
{
    static const bool initialised = (rhash_library_init(), true);
    (void)initialised;
    const int size = rhash_get_digest_size(AHashId);
    if (size <= 0) return {std::nullopt, "librhash " + ALabel + " unavailable"};
    TPeer peer;
    peer.Label = "rhash " + ALabel;
    peer.Run = [AHashId](benchmark::State& AState, const TBytes& AData) {
        uint8_t out[128];
        for (auto _ : AState) {
            rhash_msg(AHashId, AData.data(), AData.size(), out);
            benchmark::DoNotOptimize(out);
        }
    };
    peer.Digest = [AHashId, size](const TBytes& AData) {
        TBytes out(static_cast<size_t>(size));
        rhash_msg(AHashId, AData.data(), AData.size(), out.data());
        return out;
    };
    return {peer, {}};
}

/// An mhash algorithm (MHASH_HAVAL256, ...).
inline TMaybePeer MhashPeer(hashid AHashId, const std::string& ALabel)
{
    const size_t size = mhash_get_block_size(AHashId);
    if (size == 0) return {std::nullopt, "mhash " + ALabel + " unavailable"};
    auto once = [AHashId, size](const TBytes& AData, uint8_t* AOut) {
        MHASH td = mhash_init(AHashId);
        mhash(td, AData.data(), static_cast<mutils_word32>(AData.size()));
        mhash_deinit(td, AOut);
        (void)size;
    };
    TPeer peer;
    peer.Label = "mhash " + ALabel;
    peer.Run = [once](benchmark::State& AState, const TBytes& AData) {
        uint8_t out[128];
        for (auto _ : AState) {
            once(AData, out);
            benchmark::DoNotOptimize(out);
        }
    };
    peer.Digest = [once, size](const TBytes& AData) {
        TBytes out(size);
        once(AData, out.data());
        return out;
    };
    return {peer, {}};
}

} // namespace bench
