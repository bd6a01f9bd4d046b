/*
 * Gathers a whole message into growing chunks and hashes it at TransformFinal. TransformPtr
 * appends through TGatheredBytes and asks CanGather before each new chunk whether the system has
 * memory to spare. A refusal or a bad_alloc frees the chunks, marks the message failed and throws;
 * later input is dropped until Initialize. TransformFinal passes the pieces to
 * ComputeAggregatedBytes and then initialises again, keeping the first chunk.
 */
#include "core/HlpMultipleTransformNonBlock.h"

#include "core/HlpHashLibException.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace HashLib {

namespace {

// NextChunkSize clamps the current capacity to these bounds, so capacity doubles (4, 8, 16 KiB...)
// until chunks reach 64 MiB each.
constexpr size_t kFirstChunk = size_t{4} << 10;
constexpr size_t kLargestChunk = size_t{64} << 20;
// Below this the system is not asked: a small message never costs a look
// at the memory figures (an allocation that fails is still caught).
constexpr uint64_t kUnaskedCapacity = uint64_t{64} << 20;
// The reserve is the larger of this and 1/32 of physical memory; on a 16 GiB machine that is 512
// MiB.
constexpr uint64_t kMinimumReserve = uint64_t{256} << 20;

// MemAvailable counts the page cache as free, which is right here: reading
// the file fills the cache, and the kernel gives it back on demand.
uint64_t MemoryAvailable()
{
    uint64_t kib = 0;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        // Reads lines until the MemAvailable line, whose figure is in KiB.
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %lu kB", &kib) == 1) break;
        std::fclose(f);
    }
    if (kib > 0) return kib << 10;
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long page = sysconf(_SC_PAGESIZE);
    // With no figure from either source, UINT64_MAX lets the check pass, and only a failed
    // allocation stops gathering.
    return pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) : UINT64_MAX;
}

uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGESIZE);
    // Zero when unknown, which makes the reserve fall back to kMinimumReserve.
    return pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) : 0;
}

} // namespace

TGatheredBytes::TGatheredBytes(const TGatheredBytes& AOther)
{
    // The pieces are re-appended, so the copy's chunk sizes follow its own growth, not the
    // source's.
    for (const TBytePiece& piece : AOther.Pieces()) Append(piece.Data, piece.Length);
}

TGatheredBytes& TGatheredBytes::operator=(const TGatheredBytes& AOther)
{
    if (this != &AOther) {
        // Copy-then-move: if copying raises bad_alloc, *this is unchanged.
        TGatheredBytes copy(AOther);
        *this = std::move(copy);
    }
    return *this;
}

size_t TGatheredBytes::NextChunkSize() const
{
    return static_cast<size_t>(std::clamp<uint64_t>(FCapacity, kFirstChunk, kLargestChunk));
}

void TGatheredBytes::Append(const uint8_t* AData, size_t ALength)
{
    while (ALength > 0) {
        // Chunks fill in order; only the last piece in use has room. After
        // Clear the kept first chunk is allocated but not yet in use.
        if (FPieces.empty() || FPieces.back().Length == FChunkSizes[FPieces.size() - 1]) {
            // Every vector is reserved before any push_back, so a failed reservation changes none
            // of them and the three stay in step.
            FPieces.reserve(FPieces.size() + 1);
            // After Clear, the kept first chunk is reused instead of allocating a new one.
            if (FPieces.size() == FChunks.size()) {
                const size_t size = NextChunkSize();
                auto chunk = std::make_unique_for_overwrite<uint8_t[]>(size);
                FChunks.reserve(FChunks.size() + 1);
                FChunkSizes.reserve(FChunkSizes.size() + 1);
                FChunks.push_back(std::move(chunk));
                FChunkSizes.push_back(size);
                FCapacity += size;
            }
            FPieces.push_back({FChunks[FPieces.size()].get(), 0});
        }
        TBytePiece& last = FPieces.back();
        // For example, with 4000 of 4096 bytes used and 200 to append, 96 go here and the other
        // 104 go into a new chunk.
        const size_t n = std::min(FChunkSizes[FPieces.size() - 1] - last.Length, ALength);
        std::memcpy(FChunks[FPieces.size() - 1].get() + last.Length, AData, n);
        last.Length += n;
        FSize += n;
        AData += n;
        ALength -= n;
    }
}

void TGatheredBytes::Clear()
{
    if (FChunks.size() > 1) {
        FChunks.resize(1);
        FChunkSizes.resize(1);
    }
    FPieces.clear();
    FSize = 0;
    // Capacity now counts only the kept chunk.
    FCapacity = FChunkSizes.empty() ? 0 : FChunkSizes[0];
}

void TGatheredBytes::Release()
{
    FChunks.clear();
    FChunkSizes.clear();
    FPieces.clear();
    FSize = 0;
    FCapacity = 0;
}

TMultipleTransformNonBlock::TMultipleTransformNonBlock(int32_t AHashSize, int32_t ABlockSize)
    : THash(AHashSize, ABlockSize)
{
}

void TMultipleTransformNonBlock::Initialize()
{
    InputBuffer.Clear();
    Failed = false;
    // Clearing the failure here means a failed message raises its error once.
    FailedAt = 0;
}

bool TMultipleTransformNonBlock::CanGather(uint64_t ACapacity) const
{
    if (ACapacity <= kUnaskedCapacity) return true;
    // The growth counts only memory beyond what is already allocated.
    const uint64_t growth = ACapacity - std::min(ACapacity, InputBuffer.Capacity());
    const uint64_t reserve = std::max(kMinimumReserve, PhysicalMemory() / 32);
    const uint64_t available = MemoryAvailable();
    // The first test keeps the subtraction from wrapping. For example, 1 GiB available, 256 MiB
    // reserve and 64 MiB growth are allowed.
    return available >= reserve && available - reserve >= growth;
}

void TMultipleTransformNonBlock::FailGathering()
{
    // Recorded before Release empties the buffer, so the message can name it.
    FailedAt = InputBuffer.Size();
    Failed = true;
    InputBuffer.Release();
    throw EArgumentOutOfRangeHashLibException(FormatMessageText(SMessageTooLarge, {std::to_string(FailedAt)}));
}

void TMultipleTransformNonBlock::TransformPtr(const uint8_t* AData, size_t ALength)
{
    // After a failure, further input is dropped; the error comes back at TransformFinal.
    if (ALength == 0 || Failed) return;
    // Room is asked for before each new chunk, so the error comes while
    // memory is still there to report it.
    while (ALength > 0) {
        const uint64_t room = InputBuffer.Capacity() - InputBuffer.Size();
        size_t n = static_cast<size_t>(std::min<uint64_t>(room, ALength));
        // No room left means a new chunk; CanGather is asked with the capacity that chunk would
        // bring.
        if (n == 0) {
            n = std::min(ALength, InputBuffer.NextChunkSize());
            if (!CanGather(InputBuffer.Capacity() + InputBuffer.NextChunkSize())) FailGathering();
        }
        try {
            InputBuffer.Append(AData, n);
        } catch (const std::bad_alloc&) {
            FailGathering();
        }
        AData += n;
        ALength -= n;
    }
}

IHashResultPtr TMultipleTransformNonBlock::TransformFinal()
{
    if (Failed) {
        // Copied because Initialize resets FailedAt.
        const uint64_t at = FailedAt;
        Initialize();
        throw EArgumentOutOfRangeHashLibException(FormatMessageText(SMessageTooLarge, {std::to_string(at)}));
    }
    IHashResultPtr result = ComputeAggregatedBytes(InputBuffer.Pieces(), InputBuffer.Size());
    // Must follow the hash, because the pieces point into InputBuffer's chunks.
    Initialize();
    return result;
}

IHashResultPtr TMultipleTransformNonBlock::ComputeBytes(const TBytes& AData)
{
    // Anything gathered through the transforms is discarded.
    Initialize();
    const TBytePiece whole{AData.data(), AData.size()};
    // An empty array passes zero pieces, so its data pointer is not handed on.
    return ComputeAggregatedBytes(std::span<const TBytePiece>(&whole, AData.empty() ? 0 : 1), AData.size());
}

} // namespace HashLib
