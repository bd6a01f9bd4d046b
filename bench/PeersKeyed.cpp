// Peers of the keyed fast hashes: libxxhash's XXH32 and XXH64 (seed 0) and
// OpenSSL's SIPHASH MAC with our default key, 00 01 .. 0F.
#include "BenchPeers.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <xxhash.h>

#include <memory>

namespace {

using namespace bench;

// libxxhash's one-shot XXH32 or XXH64 with seed 0.
template <typename THashValue, THashValue (*AHash)(const void*, size_t, THashValue)>
TMaybePeer XxhPeer(const std::string& ALabel)
{
    // Run and Digest call the same AHash with the same seed 0, so the function that is timed is
    // also the one whose digest is checked.
    TPeer peer;
    peer.Label = ALabel;
    peer.Run = [](benchmark::State& AState, const TBytes& AData) {
        for (auto _ : AState) {
            THashValue h = AHash(AData.data(), AData.size(), 0);
            benchmark::DoNotOptimize(h);
        }
    };
    peer.Digest = [](const TBytes& AData) {
        // sizeof(THashValue) sets the digest length: 4 bytes for XXH32 and 8 for XXH64, written
        // most significant byte first.
        return BigEndianBytes(AHash(AData.data(), AData.size(), 0), sizeof(THashValue));
    };
    return {peer, {}};
}

// These deleters let the smart pointers below release the OpenSSL objects through OpenSSL's own
// free functions.
struct TMacDeleter {
    void operator()(EVP_MAC* AMac) const { EVP_MAC_free(AMac); }
};
struct TMacCtxDeleter {
    void operator()(EVP_MAC_CTX* ACtx) const { EVP_MAC_CTX_free(ACtx); }
};

// One context for all messages; each message sets the key and the 8-byte
// output again, as a caller of the MAC does.
TMaybePeer OpenSslSipHashPeer()
{
    // The fetched algorithm is held in a shared_ptr because both lambdas capture it and outlive
    // this function; it is freed when the last copy goes.
    std::shared_ptr<EVP_MAC> mac(EVP_MAC_fetch(nullptr, "SIPHASH", nullptr), TMacDeleter());
    // A failed fetch reports the peer as absent, with a reason, and does not register a broken
    // one.
    if (!mac) return {std::nullopt, "OpenSSL SIPHASH unavailable"};
    // compute succeeds only if init, update and final each return 1 and exactly 8 bytes come out.
    auto compute = [](EVP_MAC_CTX* ACtx, const TBytes& AData, uint8_t* AOut) {
        static const uint8_t key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        size_t size = 8, written = 0;
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size), OSSL_PARAM_construct_end()};
        return EVP_MAC_init(ACtx, key, sizeof key, params) == 1 && EVP_MAC_update(ACtx, AData.data(), AData.size()) == 1 &&
               EVP_MAC_final(ACtx, AOut, &written, 8) == 1 && written == 8;
    };
    TPeer peer;
    peer.Label = "OpenSSL SIPHASH";
    peer.Run = [mac, compute](benchmark::State& AState, const TBytes& AData) {
        // The context is created once per benchmark run, outside the timed loop, so each iteration
        // times only init, update and final.
        std::unique_ptr<EVP_MAC_CTX, TMacCtxDeleter> ctx(EVP_MAC_CTX_new(mac.get()));
        uint8_t out[8];
        for (auto _ : AState) {
            // A missing context or a failed step ends the run with an error, so failed calls are
            // never timed as results.
            if (!ctx || !compute(ctx.get(), AData, out)) {
                AState.SkipWithError("OpenSSL SIPHASH failed");
                break;
            }
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    };
    peer.Digest = [mac, compute](const TBytes& AData) {
        std::unique_ptr<EVP_MAC_CTX, TMacCtxDeleter> ctx(EVP_MAC_CTX_new(mac.get()));
        TBytes out(8);
        // On any failure the digest is empty, not 8 bytes.
        if (!ctx || !compute(ctx.get(), AData, out.data())) return TBytes();
        return out;
    };
    return {peer, {}};
}

// The && chain stops at the first AddPeer that returns false, and later peers are then never
// added.
const bool registered = AddPeer("CreateXXHash32", XxhPeer<XXH32_hash_t, &XXH32>("libxxhash XXH32")) &&
                        AddPeer("CreateXXHash64", XxhPeer<XXH64_hash_t, &XXH64>("libxxhash XXH64")) &&
                        AddPeer("CreateSipHash2_4", OpenSslSipHashPeer());

} // namespace
