// Throughput of every algorithm the factory knows, each beside the
// independent implementations registered as its peers (BenchPeers.h),
// measured in the same run. Ours and the peers take turns (ours, peer 1,
// peer 2, ours, ...) so that a noisy, shared machine hurts all alike; the
// summary compares medians and gives ours / fastest peer.
//
// Standard Google Benchmark flags pass through. --benchmark_repetitions=N
// sets the number of turns (default 5) instead of repeating each benchmark
// on its own; --benchmark_min_time defaults to 0.1 s per turn.
// --sizes=0,64,1KiB,16KiB,1MiB picks the message sizes (default 1MiB,1KiB);
// at small sizes the table shows nanoseconds per message as well.
#include "BenchPeers.h"

#include "core/HlpCpuFeatures.h"
#include "core/HlpHashLibStartup.h"
#include "factory/HlpHashFactory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace HashLib;
using namespace bench;

namespace {

// Label is the size as written in --sizes, such as "1KiB", used both in benchmark names and in the
// table.
struct TMessage {
    std::string Label;
    TBytes Data;
};

// A decimal count with an optional unit, matched exactly: "16KiB" gives 16384, "1MiB" 1048576,
// "64" or "64B" 64; an empty text, "2kB" or a count above 2^32 is rejected.
bool ParseSize(const std::string& AText, size_t& ASize)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(AText.c_str(), &end, 10);
    if (end == AText.c_str()) return false;
    const std::string unit = end;
    const size_t factor = unit.empty() || unit == "B" ? 1 : unit == "KiB" ? 1024 : unit == "MiB" ? 1 << 20 : 0;
    if (factor == 0 || value > (1ull << 32)) return false;
    ASize = static_cast<size_t>(value) * factor;
    return true;
}

std::vector<TMessage> MakeMessages(const std::string& ASizes)
{
    std::vector<TMessage> list;
    size_t start = 0;
    // Using <= lets the piece after the last comma be parsed. "0,64" gives "0" then "64"; an empty
    // --sizes or "64," yields an empty piece, which ParseSize rejects, and the program exits.
    while (start <= ASizes.size()) {
        size_t comma = ASizes.find(',', start);
        if (comma == std::string::npos) comma = ASizes.size();
        const std::string label = ASizes.substr(start, comma - start);
        size_t size = 0;
        if (!ParseSize(label, size)) {
            std::cerr << "invalid size in --sizes: " << label << "\n";
            std::exit(1);
        }
        TBytes data(size);
        // Every algorithm and peer hashes the same bytes: 0, 1, ... 250, repeating every 251
        // bytes.
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i % 251);
        list.push_back({label, std::move(data)});
        start = comma + 1;
    }
    return list;
}

std::string BenchName(const TRow& ARow, const TMessage& AMessage, const std::string& ASide)
{
    // The same name is registered once per turn, so Rates gathers every turn of, say,
    // "MD5/1KiB/ours" under one key.
    return ARow.Algorithm + "/" + AMessage.Label + "/" + ASide;
}

void Register(const std::string& AName, const TRunFunction& ARun, const TBytes& AData)
{
    // AData is captured by reference, so the messages must outlive RunSpecifiedBenchmarks, as
    // main's do; ARun is copied.
    benchmark::RegisterBenchmark(AName.c_str(), [ARun, &AData](benchmark::State& AState) {
        ARun(AState, AData);
        AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(AData.size()));
        // One item is one message, so items_per_second is the messages per second the summary
        // works from.
        AState.SetItemsProcessed(static_cast<int64_t>(AState.iterations()));
    });
}

// Passes every run on to the reporter the flags asked for and keeps the
// messages per second of each for the summary.
class TCollectingReporter final : public benchmark::BenchmarkReporter {
public:
    explicit TCollectingReporter(std::unique_ptr<benchmark::BenchmarkReporter> AInner) : Inner(std::move(AInner)) {}

    bool ReportContext(const Context& AContext) override { return Inner->ReportContext(AContext); }

    void ReportRuns(const std::vector<Run>& AReports) override
    {
        for (const Run& run : AReports) {
            // Only per-turn iteration runs count; aggregate runs and runs ended with SkipWithError
            // are passed on but not collected.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto counter = run.counters.find("items_per_second");
            // The function name is the registered name, so each turn of one benchmark appends to
            // the same vector.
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
    // The format comes from --benchmark_format, which is also passed on to the library. Any value
    // but json or csv gives the console reporter, coloured only when stdout is a terminal whose
    // TERM is set and not "dumb".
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

// Median messages per second, or a negative value when nothing ran.
double Median(const std::map<std::string, std::vector<double>>& ARates, const std::string& AName)
{
    auto it = ARates.find(AName);
    if (it == ARates.end() || it->second.empty()) return -1.0;
    std::vector<double> values = it->second;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Odd count: the middle value, so {3, 1, 2} gives 2. Even count: the mean of the two middle
    // ones, so {4, 1, 3, 2} gives 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string Number(double AValue, const char* AFormat)
{
    // Negative values are the -1 markers for no result and print as "-".
    if (AValue < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, AFormat, AValue);
    return text;
}

// MB/s (10^6 bytes) for messages of 1 KiB and more, ns per message below.
std::string Speed(double AMessagesPerSecond, size_t ASize)
{
    if (AMessagesPerSecond < 0) return "-";
    // 1 KiB at 1,000,000 messages/s gives 1024.0 MB/s; 64 bytes at 20,000,000 messages/s gives
    // 50.0 ns.
    if (ASize >= 1024) return Number(AMessagesPerSecond * static_cast<double>(ASize) / 1e6, "%.1f MB/s");
    return Number(1e9 / AMessagesPerSecond, "%.1f ns");
}

std::string Join(const std::vector<std::string>& AParts)
{
    std::string s;
    // Parts are separated by "; "; an empty list gives an empty text.
    for (const std::string& part : AParts) s += (s.empty() ? "" : "; ") + part;
    return s;
}

void PrintSummary(std::ostream& AOut, const std::vector<TRow>& ARows, const std::vector<TMessage>& AMessages,
                  const std::map<std::string, std::vector<double>>& ARates, int ARounds)
{
    // QUILLSUM_ISA is only echoed here; the level printed is whatever TCpuFeatures reports.
    const char* isa = std::getenv("QUILLSUM_ISA");
    const TCpuFeatures::TProcessorId& cpu = TCpuFeatures::Processor();
    AOut << "\nSummary: medians of " << ARounds << " turn(s), ours and peers taking turns; MB/s = 10^6 bytes/s\n"
         << "Level: " << TCpuFeatures::LevelName(TCpuFeatures::Level()) << " (processor "
         << TCpuFeatures::LevelName(TCpuFeatures::ProcessorLevel()) << (isa ? std::string(", QUILLSUM_ISA=") + isa : "")
         << ") on " << (*cpu.Vendor ? cpu.Vendor : "unknown vendor") << " family " << cpu.Family << " model "
         << cpu.Model << " \"" << cpu.Name << "\"; SHA-NI " << (TCpuFeatures::HasSHA() ? "yes" : "no") << "\n\n";

    // snprintf cuts lines longer than the buffer, such as one with many notes.
    char line[512];
    std::snprintf(line, sizeof line, "%-22s %-6s %14s  %-28s %14s %9s  %s\n", "Algorithm", "Size", "Ours", "Peer",
                  "Peer", "Ours/peer", "Note");
    AOut << line;
    for (const TRow& row : ARows) {
        for (const TMessage& message : AMessages) {
            const double ours = Median(ARates, BenchName(row, message, "ours"));
            if (ours < 0) continue; // filtered out
            double best = -1.0;
            // best is the highest peer median; a peer with no result contributes -1, so it never
            // wins over one that ran.
            for (const TPeer& peer : row.Peers) best = std::max(best, Median(ARates, BenchName(row, message, peer.Label)));
            std::vector<const TPeer*> peers;
            for (const TPeer& peer : row.Peers) peers.push_back(&peer);
            // A row without peers still gets one line, with "-" in the peer columns.
            if (peers.empty()) peers.push_back(nullptr);
            for (const TPeer* peer : peers) {
                const double theirs = peer ? Median(ARates, BenchName(row, message, peer->Label)) : -1.0;
                // Ours over theirs in messages per second: above 1 means ours is faster, and 2.00
                // means twice as many messages per second.
                const double ratio = ours > 0 && theirs > 0 ? ours / theirs : -1.0;
                std::vector<std::string> notes = row.Notes;
                if (peer && !peer->Note.empty()) notes.push_back(peer->Note);
                // Marked only when there is more than one peer; peers tying for the best median
                // are all marked.
                if (peer && peers.size() > 1 && theirs == best) notes.insert(notes.begin(), "fastest peer");
                std::snprintf(line, sizeof line, "%-22s %-6s %14s  %-28s %14s %9s  %s\n", row.Algorithm.c_str(),
                              message.Label.c_str(), Speed(ours, message.Data.size()).c_str(),
                              peer ? peer->Label.c_str() : "-", Speed(theirs, message.Data.size()).c_str(),
                              Number(ratio, "%.2f").c_str(), Join(notes).c_str());
                AOut << line;
            }
        }
    }
    AOut.flush();
}

// What the library's start-up spent on each table step, measured once in
// this process when the first object was made.
void PrintStartupCost(std::ostream& AOut)
{
    static const char* const kSteps[] = {"Grindahl256", "Grindahl512", "WhirlPool", "Snefru", "Gost", "GOST3411_2012"};
    // Keeps the names in step with the count of table steps; their order must follow TTableStep's.
    static_assert(std::size(kSteps) == THashLibStartup::kTableStepCount);
    double total = 0;
    std::string parts;
    for (int i = 0; i < THashLibStartup::kTableStepCount; ++i) {
        const THashLibStartup::TStepReport report =
            THashLibStartup::StepReport(static_cast<THashLibStartup::TTableStep>(i));
        // Steps that did not run in this process are left out of both the sum and the list.
        if (report.Runs == 0) continue;
        total += report.Microseconds;
        parts += std::string(parts.empty() ? "" : ", ") + kSteps[i] + " " + Number(report.Microseconds, "%.1f");
    }
    AOut << "\nStart-up tables: " << Number(total, "%.1f") << " us in all (" << parts << ")\n";
}

// Our side of a row, and the check that every peer computes our digest: a
// peer that computes something else would make the ratio meaningless.
void Prepare(TRow& ARow, const TBytes& AProbe)
{
    // Rows from AddRow bring their own closures. A factory row gets two separate objects, one
    // timed and one for the check, so the probe never runs on the timed object.
    if (!ARow.Ours) {
        THashFactory::TCreateFunction create = THashFactory::Find(ARow.CreateName);
        ARow.Ours = LibraryRun(create());
        ARow.OursDigest = LibraryDigest(create());
    }
    // Without our digest there is nothing to compare, so the peers stay unchecked.
    if (!ARow.OursDigest) return;
    const TBytes ours = ARow.OursDigest(AProbe);
    // A peer without Digest is not checked. One that differs is still measured, but its note
    // starts with the warning.
    for (TPeer& peer : ARow.Peers)
        if (peer.Digest && peer.Digest(AProbe) != ours) peer.Note = "DIGEST DIFFERS FROM OURS " + peer.Note;
}

} // namespace

int main(int argc, char** argv)
{
    // Our own flags first: repetitions become interleaved turns.
    int rounds = 5;
    // Records whether the user set a minimum time, so the 0.1 s default is added only when they
    // did not.
    bool haveMinTime = false;
    std::string format = "console";
    std::string sizes = "1MiB,1KiB";
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Index 0 is the program name. The repetitions flag is taken out so the library does not
        // repeat each benchmark on its own. Its value must be all digits from 1 to 1000, and 24 is
        // the length of its prefix.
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
        if (i > 0 && arg.rfind("--sizes=", 0) == 0) {
            // 8 skips "--sizes="; MakeMessages checks the list later.
            sizes = arg.substr(8);
            continue;
        }
        if (arg.rfind("--benchmark_min_time=", 0) == 0) haveMinTime = true;
        // Kept for MakeReporter and the summary, but still passed on; 19 is the length of
        // "--benchmark_format=".
        if (arg.rfind("--benchmark_format=", 0) == 0) format = arg.substr(19);
        args.push_back(arg);
    }
    if (!haveMinTime) args.emplace_back("--benchmark_min_time=0.1");
    std::vector<char*> pointers;
    // The pointers point into args, which does not change after this, so they stay valid for
    // Initialize.
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, pointers.data());
    // Any flag the library did not take ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(count, pointers.data())) return 1;

    const std::vector<TMessage> messages = MakeMessages(sizes);
    std::vector<TRow> rows = Rows();
    const TBytes probe(TBytes(1000, 0x5A));
    // Prepare runs before registration because Register copies row.Ours and each peer's Run, and a
    // factory row has no Ours until Prepare sets it.
    for (TRow& row : rows) Prepare(row, probe);
    for (const TRow& row : rows) {
        for (const TMessage& message : messages) {
            // Registration order is run order. With 3 turns and one peer, the runs go ours, peer,
            // ours, peer, ours, peer, which spreads machine noise over both.
            for (int round = 0; round < rounds; ++round) {
                Register(BenchName(row, message, "ours"), row.Ours, message.Data);
                for (const TPeer& peer : row.Peers) Register(BenchName(row, message, peer.Label), peer.Run, message.Data);
            }
        }
    }

    TCollectingReporter reporter(MakeReporter(format));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Rates is empty when the filter matched nothing or every run failed, and then no summary is
    // printed.
    if (!reporter.Rates.empty()) {
        // With json or csv the summary goes to stderr, leaving stdout to the reporter's format
        // alone.
        std::ostream& out = format == "console" ? std::cout : std::cerr;
        PrintSummary(out, rows, messages, reporter.Rates, rounds);
        PrintStartupCost(out);
    }
    benchmark::Shutdown();
    return 0;
}
