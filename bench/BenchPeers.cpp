/*
 * Collects what the Peers*.cpp files register from static initialisers: peers and reasons for
 * missing ones under each factory function name, plus whole rows of their own. Rows merges these
 * with the factory's names into the rows the benchmark measures, so registration has to be
 * complete before it is called. Static initialisation has finished by the time main runs. The file
 * also supplies the closures that time our library and an OpenSSL EVP digest, and the big-endian
 * conversion used to compare integer digests.
 */
#include "BenchPeers.h"

#include "factory/HlpHashFactory.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <map>
#include <memory>

namespace bench {

namespace {

// Peers and Notes are keyed by factory names such as "CreateMD5"; a name registered twice keeps
// both entries, in order.
struct TRegistry {
    std::map<std::string, std::vector<TPeer>> Peers;
    std::map<std::string, std::vector<std::string>> Notes;
    std::vector<TRow> OwnRows;
};

// Function-local: the Peers*.cpp files register from static initialisers.
// Never destroyed: the peers it holds (Botan's objects) would otherwise be
// freed at exit after their library's own allocator is gone.
TRegistry& Registry()
{
    static TRegistry* registry = new TRegistry;
    return *registry;
}

struct TMdDeleter {
    void operator()(EVP_MD* AMd) const { EVP_MD_free(AMd); }
};

} // namespace

// Returns true only so that a namespace-scope const bool can hold the call; an absent peer leaves
// just its reason, which Rows copies into the row's notes.
bool AddPeer(const std::string& ACreateName, TMaybePeer APeer)
{
    if (APeer.Peer)
        Registry().Peers[ACreateName].push_back(std::move(*APeer.Peer));
    else
        Registry().Notes[ACreateName].push_back(APeer.Why);
    return true;
}

bool AddRow(TRow ARow)
{
    Registry().OwnRows.push_back(std::move(ARow));
    return true;
}

TRunFunction LibraryRun(HashLib::IHashPtr AHash)
{
    // The hash object is moved into the closure and reused by every iteration of every turn that
    // runs this closure.
    return [hash = std::move(AHash)](benchmark::State& AState, const TBytes& AData) {
        for (auto _ : AState) {
            HashLib::IHashResultPtr result = hash->ComputeBytes(AData);
            benchmark::DoNotOptimize(result.get());
        }
    };
}

TDigestFunction LibraryDigest(HashLib::IHashPtr AHash)
{
    return [hash = std::move(AHash)](const TBytes& AData) { return hash->ComputeBytes(AData)->GetBytes(); };
}

TMaybePeer OpenSslPeer(const std::string& AName)
{
    // Loading one provider by name stops the default one from loading by
    // itself, so both are named; MD4 and Whirlpool live in "legacy".
    static const bool providers = [] {
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        return true;
    }();
    (void)providers;
    // Null when no loaded provider offers the name; the shared_ptr lets the Run and Digest
    // closures share the fetched digest, freed with the last copy.
    std::shared_ptr<EVP_MD> md(EVP_MD_fetch(nullptr, AName.c_str(), nullptr), TMdDeleter());
    if (!md) return {std::nullopt, "OpenSSL " + AName + " unavailable"};
    TPeer peer;
    peer.Label = "OpenSSL " + AName;
    peer.Run = [md](benchmark::State& AState, const TBytes& AData) {
        // One context per measurement, reinitialised each iteration; a failed allocation or digest
        // call ends the measurement with an error, which the summary then leaves out.
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        for (auto _ : AState) {
            if (ctx == nullptr || EVP_DigestInit_ex(ctx, md.get(), nullptr) != 1 ||
                EVP_DigestUpdate(ctx, AData.data(), AData.size()) != 1 ||
                EVP_DigestFinal_ex(ctx, digest, &length) != 1) {
                AState.SkipWithError("OpenSSL digest failed");
                break;
            }
            benchmark::DoNotOptimize(digest);
            benchmark::ClobberMemory();
        }
        EVP_MD_CTX_free(ctx);
    };
    peer.Digest = [md](const TBytes& AData) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // A failure returns an empty digest, which differs from ours and so gets the peer marked
        // in Prepare.
        if (EVP_Digest(AData.data(), AData.size(), digest, &length, md.get(), nullptr) != 1) return TBytes();
        return TBytes(digest, digest + length);
    };
    return {peer, {}};
}

TBytes BigEndianBytes(uint64_t AValue, int ASize)
{
    TBytes b(static_cast<size_t>(ASize));
    // Byte i takes the bits shifted down by 8*(ASize-1-i): AValue 0x0A0B0C0D with ASize 4 gives 0A
    // 0B 0C 0D.
    for (int i = 0; i < ASize; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(AValue >> (8 * (ASize - 1 - i)));
    return b;
}

std::vector<TRow> Rows()
{
    std::vector<TRow> rows;
    for (const std::string& name : HashLib::THashFactory::Names()) {
        TRow row;
        // "CreateMD5" becomes "MD5" by dropping the six letters of "Create"; any other name is
        // kept whole.
        row.Algorithm = name.rfind("Create", 0) == 0 ? name.substr(6) : name;
        row.CreateName = name;
        // operator[] gives empty lists for a name nothing was registered under.
        row.Peers = Registry().Peers[name];
        row.Notes = Registry().Notes[name];
        rows.push_back(std::move(row));
    }
    // Rows added with AddRow follow the factory's rows in the order they were added.
    for (const TRow& row : Registry().OwnRows) rows.push_back(row);
    return rows;
}

} // namespace bench
