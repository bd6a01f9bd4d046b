#pragma once
// What the benchmark measures: every factory function of the library, each
// beside any number of independent implementations of the same algorithm
// (its peers). Peers are registered from the Peers*.cpp files, one per
// family, with static initialisers:
//
//     const bool registered = bench::AddPeer("CreateMD5", bench::OpenSslPeer("MD5"));
//
// A peer that is not available on this machine is left out with a note.
// Rows that are not a plain factory function (a keyed variant, the
// program's CRC loops) are added with AddRow.
#include "core/HlpHashLibTypes.h"
#include "core/HlpIHash.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using HashLib::TBytes;

/// One measurement: consume AData once per iteration of AState.
using TRunFunction = std::function<void(benchmark::State& AState, const TBytes& AData)>;
/// The digest of a message, in our byte order, to check that a peer
/// computes what we compute; empty: not checked.
using TDigestFunction = std::function<TBytes(const TBytes& AData)>;

struct TPeer {
    std::string Label; // "OpenSSL MD5"
    TRunFunction Run;
    TDigestFunction Digest;
    std::string Note;
};

/// A peer, or nothing with the reason in AWhy.
struct TMaybePeer {
    std::optional<TPeer> Peer;
    std::string Why;
};

struct TRow {
    std::string Algorithm;   // shown in the table
    std::string CreateName;  // factory function, or empty for rows of their own
    TRunFunction Ours;       // empty: ComputeBytes on a factory object
    TDigestFunction OursDigest;
    std::vector<TPeer> Peers;
    std::vector<std::string> Notes;
};

bool AddPeer(const std::string& ACreateName, TMaybePeer APeer);
bool AddRow(TRow ARow);

/// ComputeBytes on one object of the library, reused for every message.
TRunFunction LibraryRun(HashLib::IHashPtr AHash);
TDigestFunction LibraryDigest(HashLib::IHashPtr AHash);

/// An OpenSSL EVP digest by its fetch name ("MD5", "SHA3-256").
TMaybePeer OpenSslPeer(const std::string& AName);

/// Every row: the factory's functions with their peers, then AddRow's.
std::vector<TRow> Rows();

/// 8 bytes of AValue, most significant first (how the library delivers an
/// integer digest).
TBytes BigEndianBytes(uint64_t AValue, int ASize);

} // namespace bench
