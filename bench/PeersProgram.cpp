// The program's own CRC routines, which bypass the library, beside zlib.
#include "BenchPeers.h"

#include "Crc.h"

#include <zlib.h>

namespace {

using namespace bench;

// zlib's crc32_z over the whole buffer, starting from 0, is the peer that both CRC rows are timed
// against.
void ZlibCrc32Run(benchmark::State& AState, const TBytes& AData)
{
    for (auto _ : AState) {
        uLong crc = crc32_z(0, AData.data(), AData.size());
        benchmark::DoNotOptimize(crc);
    }
}

TRow CrcRow(const char* AName, TRunFunction AOurs, const char* ANote)
{
    TRow row;
    row.Algorithm = AName;
    row.Ours = std::move(AOurs);
    // The two empty fields leave the zlib peer without a digest or note, so it is timed and never
    // compared.
    row.Peers.push_back({"zlib crc32", ZlibCrc32Run, {}, {}});
    row.Notes.push_back(ANote);
    return row;
}

const bool registered =
    AddRow(CrcRow(
        "CRC32",
        [](benchmark::State& AState, const TBytes& AData) {
            for (auto _ : AState) {
                // The program's step function starts from 0 and covers the whole buffer in one
                // call, just as the zlib peer does.
                uint32_t crc = Crc32Step(0, AData.data(), static_cast<uint32_t>(AData.size()));
                benchmark::DoNotOptimize(crc);
            }
        },
        "app Crc32Step")) &&
    AddRow(CrcRow(
        "CRC64",
        [](benchmark::State& AState, const TBytes& AData) {
            for (auto _ : AState) {
                // CRC-64 has no zlib counterpart, so zlib's CRC-32 stands beside it as a
                // yardstick; the row's note says so.
                uint64_t crc = Crc64Step(0, AData.data(), static_cast<uint32_t>(AData.size()));
                benchmark::DoNotOptimize(crc);
            }
        },
        "app Crc64Step; CRC-32 as yardstick"));

} // namespace
