// Throughput of every algorithm the factory knows, each beside an independent
// implementation of the same algorithm (OpenSSL, zlib) measured in the same
// run. Ours and the peer take turns (ours, peer, ours, peer, ...) so that a
// noisy, shared machine hurts both alike; the summary compares medians.
//
// Standard Google Benchmark flags pass through. --benchmark_repetitions=N
// sets the number of turns (default 5) instead of repeating each benchmark
// on its own; --benchmark_min_time defaults to 0.1 s per turn.
#include "HlpCpuFeatures.h"
#include "HlpHashFactory.h"

#if defined(QUILLSUM_BENCH_APP_CRC) && __has_include("Crc.h")
#include "Crc.h"
#define QUILLSUM_HAVE_APP_CRC 1
#endif

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum class TPeerKind {
    OpenSSL,     // EVP digest of the given name
    ZlibAdler32, // zlib adler32
    ZlibCrc32,   // zlib crc32
    Library,     // another create function of our own, e.g. SHA-1 for SHA-0
};

struct TPeerRow {
    const char* CreateName;
    TPeerKind Kind;
    const char* PeerName;
};

// The independent implementation of each algorithm; a new peer is one row.
// Algorithms without a row are measured alone.
constexpr TPeerRow kPeers[] = {
    {"CreateAdler32", TPeerKind::ZlibAdler32, "adler32"},
    {"CreateMD2", TPeerKind::OpenSSL, "MD2"},
    {"CreateMD4", TPeerKind::OpenSSL, "MD4"},
    {"CreateMD5", TPeerKind::OpenSSL, "MD5"},
    // Nothing else implements SHA-0; SHA-1 has the same compression work.
    {"CreateSHA0", TPeerKind::Library, "CreateSHA1"},
    {"CreateSHA1", TPeerKind::OpenSSL, "SHA1"},
    {"CreateSHA2_224", TPeerKind::OpenSSL, "SHA224"},
    {"CreateSHA2_256", TPeerKind::OpenSSL, "SHA256"},
    {"CreateSHA2_384", TPeerKind::OpenSSL, "SHA384"},
    {"CreateSHA2_512", TPeerKind::OpenSSL, "SHA512"},
    {"CreateSHA2_512_224", TPeerKind::OpenSSL, "SHA512-224"},
    {"CreateSHA2_512_256", TPeerKind::OpenSSL, "SHA512-256"},
    {"CreateSHA3_224", TPeerKind::OpenSSL, "SHA3-224"},
    {"CreateSHA3_256", TPeerKind::OpenSSL, "SHA3-256"},
    {"CreateSHA3_384", TPeerKind::OpenSSL, "SHA3-384"},
    {"CreateSHA3_512", TPeerKind::OpenSSL, "SHA3-512"},
    {"CreateBlake2B_512", TPeerKind::OpenSSL, "BLAKE2B-512"},
    {"CreateBlake2S_256", TPeerKind::OpenSSL, "BLAKE2S-256"},
    {"CreateRIPEMD160", TPeerKind::OpenSSL, "RIPEMD160"},
    {"CreateWhirlPool", TPeerKind::OpenSSL, "WHIRLPOOL"},
};

struct TMessage {
    const char* Label;
    TBytes Data;
};

std::vector<TMessage>& Messages()
{
    static std::vector<TMessage> messages = [] {
        std::vector<TMessage> list;
        for (const auto& [label, size] : {std::pair{"1MiB", size_t{1} << 20}, std::pair{"1KiB", size_t{1} << 10}}) {
            TBytes data(size);
            for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i % 251);
            list.push_back({label, std::move(data)});
        }
        return list;
    }();
    return messages;
}

using TRunFunction = std::function<void(benchmark::State&, const TBytes&)>;

struct TEntry {
    std::string Algorithm;
    TRunFunction Ours;
    std::string PeerLabel; // empty: no peer
    TRunFunction Peer;
    std::string Note;
};

TRunFunction LibraryRun(IHashPtr AHash)
{
    return [hash = std::move(AHash)](benchmark::State& AState, const TBytes& AData) {
        for (auto _ : AState) {
            IHashResultPtr result = hash->ComputeBytes(AData);
            benchmark::DoNotOptimize(result.get());
        }
    };
}

TRunFunction OpenSslRun(const EVP_MD* AMd)
{
    return [AMd](benchmark::State& AState, const TBytes& AData) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        for (auto _ : AState) {
            if (ctx == nullptr || EVP_DigestInit_ex(ctx, AMd, nullptr) != 1 ||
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
}

void ZlibAdler32Run(benchmark::State& AState, const TBytes& AData)
{
    for (auto _ : AState) {
        uLong sum = adler32_z(1, AData.data(), AData.size());
        benchmark::DoNotOptimize(sum);
    }
}

void ZlibCrc32Run(benchmark::State& AState, const TBytes& AData)
{
    for (auto _ : AState) {
        uLong crc = crc32_z(0, AData.data(), AData.size());
        benchmark::DoNotOptimize(crc);
    }
}

TBytes OpenSslDigest(const EVP_MD* AMd, const TBytes& AData)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(AData.data(), AData.size(), digest, &length, AMd, nullptr) != 1) return {};
    return TBytes(digest, digest + length);
}

struct TMdDeleter {
    void operator()(EVP_MD* AMd) const { EVP_MD_free(AMd); }
};
// Fetched once; the benchmarks only borrow them.
std::vector<std::unique_ptr<EVP_MD, TMdDeleter>> gFetched;

const TPeerRow* FindPeer(const std::string& ACreateName)
{
    for (const TPeerRow& row : kPeers)
        if (ACreateName == row.CreateName) return &row;
    return nullptr;
}

std::vector<TEntry> BuildEntries()
{
    // Explicitly loading one provider stops the default one from loading by
    // itself, so both are named; MD4 and Whirlpool live in "legacy".
    OSSL_PROVIDER_load(nullptr, "default");
    const bool haveLegacy = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr;

    const TBytes& probe = Messages().back().Data;
    std::vector<TEntry> entries;
    for (const std::string& name : THashFactory::Names()) {
        THashFactory::TCreateFunction create = THashFactory::Find(name);
        if (create == nullptr) continue;
        TEntry entry;
        entry.Algorithm = name.rfind("Create", 0) == 0 ? name.substr(6) : name;
        IHashPtr ours = create();
        const TBytes digest = ours->ComputeBytes(probe)->GetBytes();
        entry.Ours = LibraryRun(ours);

        TBytes peerDigest;
        if (const TPeerRow* peer = FindPeer(name)) {
            switch (peer->Kind) {
            case TPeerKind::OpenSSL: {
                EVP_MD* md = EVP_MD_fetch(nullptr, peer->PeerName, nullptr);
                if (md == nullptr) {
                    entry.Note = std::string("OpenSSL ") + peer->PeerName + " unavailable" +
                                 (haveLegacy ? "" : " (no legacy provider)");
                    break;
                }
                gFetched.emplace_back(md);
                entry.PeerLabel = std::string("OpenSSL ") + peer->PeerName;
                entry.Peer = OpenSslRun(md);
                peerDigest = OpenSslDigest(md, probe);
                break;
            }
            case TPeerKind::ZlibAdler32: {
                entry.PeerLabel = "zlib adler32";
                entry.Peer = ZlibAdler32Run;
                const uint32_t sum = static_cast<uint32_t>(adler32_z(1, probe.data(), probe.size()));
                peerDigest = {static_cast<uint8_t>(sum >> 24), static_cast<uint8_t>(sum >> 16),
                              static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)};
                break;
            }
            case TPeerKind::ZlibCrc32:
                entry.PeerLabel = "zlib crc32";
                entry.Peer = ZlibCrc32Run;
                break;
            case TPeerKind::Library:
                if (THashFactory::TCreateFunction other = THashFactory::Find(peer->PeerName)) {
                    entry.PeerLabel = std::string("ours ") + (peer->PeerName + 6);
                    entry.Peer = LibraryRun(other());
                    entry.Note = "reference: own code, not independent";
                } else {
                    entry.Note = std::string(peer->PeerName + 6) + " not built yet";
                }
                break;
            }
        }
        // A peer that computes something else would make the ratio meaningless.
        if (!peerDigest.empty() && peerDigest != digest) entry.Note = "DIGEST DIFFERS FROM PEER";
        entries.push_back(std::move(entry));
    }

#ifdef QUILLSUM_HAVE_APP_CRC
    entries.push_back({"CRC32",
                       [](benchmark::State& AState, const TBytes& AData) {
                           for (auto _ : AState) {
                               uint32_t crc = Crc32Step(0, AData.data(), static_cast<uint32_t>(AData.size()));
                               benchmark::DoNotOptimize(crc);
                           }
                       },
                       "zlib crc32", ZlibCrc32Run, "app Crc32Step"});
    entries.push_back({"CRC64",
                       [](benchmark::State& AState, const TBytes& AData) {
                           for (auto _ : AState) {
                               uint64_t crc = Crc64Step(0, AData.data(), static_cast<uint32_t>(AData.size()));
                               benchmark::DoNotOptimize(crc);
                           }
                       },
                       "zlib crc32", ZlibCrc32Run, "app Crc64Step; CRC-32 as yardstick"});
#endif
    return entries;
}

std::string BenchName(const TEntry& AEntry, const TMessage& AMessage, const char* ASide)
{
    return AEntry.Algorithm + "/" + AMessage.Label + "/" + ASide;
}

void Register(const std::string& AName, const TRunFunction& ARun, const TBytes& AData)
{
    benchmark::RegisterBenchmark(AName.c_str(), [ARun, &AData](benchmark::State& AState) {
        ARun(AState, AData);
        AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(AData.size()));
    });
}

// Passes every run on to the reporter the flags asked for and keeps the
// bytes per second of each for the summary.
class TCollectingReporter final : public benchmark::BenchmarkReporter {
public:
    explicit TCollectingReporter(std::unique_ptr<benchmark::BenchmarkReporter> AInner) : Inner(std::move(AInner)) {}

    bool ReportContext(const Context& AContext) override { return Inner->ReportContext(AContext); }

    void ReportRuns(const std::vector<Run>& AReports) override
    {
        for (const Run& run : AReports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto counter = run.counters.find("bytes_per_second");
            if (counter != run.counters.end()) Rates[run.run_name.function_name].push_back(counter->second.value);
        }
        Inner->ReportRuns(AReports);
    }

    void Finalize() override { Inner->Finalize(); }

    std::map<std::string, std::vector<double>> Rates;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> Inner;
};

std::unique_ptr<benchmark::BenchmarkReporter> MakeReporter(const std::string& AFormat)
{
    if (AFormat == "json") return std::make_unique<benchmark::JSONReporter>();
    if (AFormat == "csv") {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
    }
    const bool color = isatty(STDOUT_FILENO) && std::getenv("TERM") != nullptr &&
                       std::strcmp(std::getenv("TERM"), "dumb") != 0;
    return std::make_unique<benchmark::ConsoleReporter>(color ? benchmark::ConsoleReporter::OO_Color
                                                              : benchmark::ConsoleReporter::OO_None);
}

// Median in MB/s (10^6 bytes), or a negative value when nothing ran.
double MedianMBps(const std::map<std::string, std::vector<double>>& ARates, const std::string& AName)
{
    auto it = ARates.find(AName);
    if (it == ARates.end() || it->second.empty()) return -1.0;
    std::vector<double> values = it->second;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return median / 1e6;
}

std::string Number(double AValue, const char* AFormat)
{
    if (AValue < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, AFormat, AValue);
    return text;
}

void PrintSummary(std::ostream& AOut, const std::vector<TEntry>& AEntries,
                  const std::map<std::string, std::vector<double>>& ARates, int ARounds)
{
    const char* portable = std::getenv("QUILLSUM_PORTABLE");
    AOut << "\nSummary: medians of " << ARounds << " turn(s), ours and peer taking turns; MB/s = 10^6 bytes per second\n"
         << "Fast paths: SHA-NI " << (TCpuFeatures::HasSHA() ? "yes" : "no") << ", SSSE3 "
         << (TCpuFeatures::HasSSSE3() ? "yes" : "no") << ", SSE4.1 " << (TCpuFeatures::HasSSE41() ? "yes" : "no")
         << ", AVX2 " << (TCpuFeatures::HasAVX2() ? "yes" : "no") << ", PCLMUL "
         << (TCpuFeatures::HasPCLMUL() ? "yes" : "no")
         << (portable != nullptr ? std::string("  (QUILLSUM_PORTABLE=") + portable + ")" : std::string()) << "\n\n";

    char line[256];
    std::snprintf(line, sizeof line, "%-18s %-5s %10s  %-22s %10s %10s  %s\n", "Algorithm", "Size", "Ours MB/s", "Peer",
                  "Peer MB/s", "Ours/peer", "Note");
    AOut << line;
    for (const TEntry& entry : AEntries) {
        for (const TMessage& message : Messages()) {
            const double ours = MedianMBps(ARates, BenchName(entry, message, "ours"));
            const double peer = entry.PeerLabel.empty() ? -1.0 : MedianMBps(ARates, BenchName(entry, message, "peer"));
            if (ours < 0 && peer < 0) continue; // filtered out
            const double ratio = ours > 0 && peer > 0 ? ours / peer : -1.0;
            std::snprintf(line, sizeof line, "%-18s %-5s %10s  %-22s %10s %10s  %s\n", entry.Algorithm.c_str(),
                          message.Label, Number(ours, "%.1f").c_str(),
                          entry.PeerLabel.empty() ? "-" : entry.PeerLabel.c_str(), Number(peer, "%.1f").c_str(),
                          Number(ratio, "%.2f").c_str(), entry.Note.c_str());
            AOut << line;
        }
    }
    AOut.flush();
}

} // namespace

int main(int argc, char** argv)
{
    // Our own flag handling first: repetitions become interleaved turns.
    int rounds = 5;
    bool haveMinTime = false;
    std::string format = "console";
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i > 0 && arg.rfind("--benchmark_repetitions=", 0) == 0) {
            char* end = nullptr;
            const long value = std::strtol(arg.c_str() + 24, &end, 10);
            if (end == arg.c_str() + 24 || *end != '\0' || value < 1 || value > 1000) {
                std::cerr << argv[0] << ": invalid " << arg << "\n";
                return 1;
            }
            rounds = static_cast<int>(value);
            continue;
        }
        if (arg.rfind("--benchmark_min_time=", 0) == 0) haveMinTime = true;
        if (arg.rfind("--benchmark_format=", 0) == 0) format = arg.substr(19);
        args.push_back(arg);
    }
    if (!haveMinTime) args.emplace_back("--benchmark_min_time=0.1");
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, pointers.data());
    if (benchmark::ReportUnrecognizedArguments(count, pointers.data())) return 1;

    const std::vector<TEntry> entries = BuildEntries();
    for (const TEntry& entry : entries) {
        for (const TMessage& message : Messages()) {
            const std::string ours = BenchName(entry, message, "ours");
            const std::string peer = BenchName(entry, message, "peer");
            for (int round = 0; round < rounds; ++round) {
                Register(ours, entry.Ours, message.Data);
                if (!entry.PeerLabel.empty()) Register(peer, entry.Peer, message.Data);
            }
        }
    }

    TCollectingReporter reporter(MakeReporter(format));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!reporter.Rates.empty()) PrintSummary(format == "console" ? std::cout : std::cerr, entries, reporter.Rates, rounds);
    benchmark::Shutdown();
    gFetched.clear();
    return 0;
}
