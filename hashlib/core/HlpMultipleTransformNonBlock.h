#pragma once
// Base of algorithms that need the whole message at once: input is gathered
// in memory and hashed when the digest is asked for. The gathered bytes are
// handed over in the chunks they were stored in, never copied into one
// contiguous array, so a message needs about its own size in memory; one
// that memory cannot hold fails with an error rather than exhausting it.
#include "core/HlpHash.h"

#include <memory>
#include <span>
#include <vector>

namespace HashLib {

/// A contiguous run of bytes of a gathered message.
struct TBytePiece {
    const uint8_t* Data;
    size_t Length;
};

/// Every byte absorbed, in order, in chunks that grow with the message.
class TGatheredBytes {
public:
    TGatheredBytes() = default;
    TGatheredBytes(const TGatheredBytes& AOther);
    TGatheredBytes& operator=(const TGatheredBytes& AOther);
    TGatheredBytes(TGatheredBytes&&) noexcept = default;
    TGatheredBytes& operator=(TGatheredBytes&&) noexcept = default;

    uint64_t Size() const { return FSize; }
    /// Bytes allocated, used or not.
    uint64_t Capacity() const { return FCapacity; }
    /// Bytes the next chunk would add to Capacity.
    size_t NextChunkSize() const;
    /// The chunks in order, each with the bytes used.
    std::span<const TBytePiece> Pieces() const { return FPieces; }

    /// May raise std::bad_alloc; what was appended before stays.
    void Append(const uint8_t* AData, size_t ALength);
    /// Empties; the first chunk is kept for the next message.
    void Clear();
    /// Empties and frees every chunk.
    void Release();

private:
    std::vector<std::unique_ptr<uint8_t[]>> FChunks;
    std::vector<size_t> FChunkSizes;
    std::vector<TBytePiece> FPieces; // one per chunk in use
    uint64_t FSize = 0;
    uint64_t FCapacity = 0;
};

class TMultipleTransformNonBlock : public THash, public IMultipleTransformNonBlock {
public:
    static constexpr const char* SMessageTooLarge =
        "The message does not fit in memory: %s bytes were gathered when memory ran short";

    void Initialize() override;
    /// Raises SMessageTooLarge (and initialises) when gathering failed.
    IHashResultPtr TransformFinal() override;
    /// Hashes the caller's array directly, without gathering it.
    IHashResultPtr ComputeBytes(const TBytes& AData) override;

protected:
    TMultipleTransformNonBlock(int32_t AHashSize, int32_t ABlockSize);
    /// Appends to InputBuffer. A message that memory cannot hold raises
    /// EArgumentOutOfRangeHashLibException; what was gathered is freed and
    /// the message stays failed until the next Initialize.
    void TransformPtr(const uint8_t* AData, size_t ALength) override;

    /// The algorithm over one whole message of ALength bytes, given as
    /// pieces in order.
    virtual IHashResultPtr ComputeAggregatedBytes(std::span<const TBytePiece> APieces, uint64_t ALength) = 0;

    /// Whether the gathered input may grow to ACapacity bytes of memory.
    /// Asked before each new chunk; the default keeps a reserve of the
    /// memory the system has available.
    virtual bool CanGather(uint64_t ACapacity) const;

    TGatheredBytes InputBuffer;

private:
    [[noreturn]] void FailGathering();
    bool Failed = false;
    uint64_t FailedAt = 0;
};

} // namespace HashLib
