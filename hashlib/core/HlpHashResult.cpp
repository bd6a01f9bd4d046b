/*
 * Implements the digest record and a per-thread cache for its memory blocks. Make gets one block,
 * holding the result and its shared count, from HashResultBlocks::TAllocator. When the result is
 * released, the block goes to a small cache on the releasing thread, and the next Allocate of the
 * same size on that thread takes it back. Integer digests are stored most significant byte first.
 * Each getter reads them back only when the stored length equals its own width.
 */
#include "core/HlpHashResult.h"

#include "core/HlpArrayOps.h"
#include "core/HlpBits.h"
#include "core/HlpConverters.h"
#include "core/HlpEncoding.h"
#include "core/HlpHashLibException.h"

#include <bit>
#include <cstring>

// GCC says __SANITIZE_ADDRESS__, clang only __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define QUILLSUM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLSUM_ASAN 1
#endif
#endif

#if defined(QUILLSUM_ASAN)
// A kept block is poisoned: a result used after its release is still caught.
#include <sanitizer/asan_interface.h>
#define QUILLSUM_POISON(ABlock, ASize) ASAN_POISON_MEMORY_REGION(ABlock, ASize)
#define QUILLSUM_UNPOISON(ABlock, ASize) ASAN_UNPOISON_MEMORY_REGION(ABlock, ASize)
#else
#define QUILLSUM_POISON(ABlock, ASize) ((void)(ABlock), (void)(ASize))
#define QUILLSUM_UNPOISON(ABlock, ASize) ((void)(ABlock), (void)(ASize))
#endif

namespace HashLib {

namespace {

// Blocks of one size (a result with its shared_ptr count) freed on this
// thread, kept for the next result made on it.
struct TFreeBlocks {
    // At most eight blocks are kept; a ninth free while eight are held goes to operator delete.
    static constexpr size_t kKeep = 8;
    void* Blocks[kKeep];
    size_t Count = 0;
    // The one size every kept block shares; it is set by whichever Free finds the cache empty.
    size_t Size = 0;
    bool Gone = false; // destroyed at thread exit; later frees go to the heap

    ~TFreeBlocks()
    {
        // Set before draining, so that a Free from a thread_local destroyed later on this thread
        // deletes its block instead of storing it in this dead array.
        Gone = true;
        while (Count > 0) {
            void* block = Blocks[--Count];
            // Unpoisoned first so that the delete does not count as a use of a released result.
            QUILLSUM_UNPOISON(block, Size);
            ::operator delete(block);
        }
    }
};

thread_local TFreeBlocks freeBlocks;

} // namespace

void* HashResultBlocks::Allocate(size_t ASize)
{
    TFreeBlocks& blocks = freeBlocks;
    // Only a request of the cached size is served from the cache; any other size goes to operator
    // new and leaves the kept blocks alone.
    if (blocks.Count > 0 && blocks.Size == ASize) {
        void* block = blocks.Blocks[--blocks.Count];
        QUILLSUM_UNPOISON(block, ASize);
        return block;
    }
    return ::operator new(ASize);
}

void HashResultBlocks::Free(void* ABlock, size_t ASize) noexcept
{
    TFreeBlocks& blocks = freeBlocks;
    // A block is kept only while the cache is alive, has room, and is empty or already holds this
    // size.
    if (!blocks.Gone && blocks.Count < TFreeBlocks::kKeep && (blocks.Count == 0 || blocks.Size == ASize)) {
        blocks.Size = ASize;
        QUILLSUM_POISON(ABlock, ASize);
        blocks.Blocks[blocks.Count++] = ABlock;
        return;
    }
    ::operator delete(ABlock);
}

THashResult::THashResult(const uint8_t* AHash, size_t ALength) : THashResult(TInPlace{}, ALength)
{
    // The length check keeps a zero-length call from handing a possibly null AHash to memcpy.
    if (ALength > 0) std::memcpy(Storage(), AHash, ALength);
}

THashResult::THashResult(const TBytes& AHash) : THashResult(AHash.data(), AHash.size()) {}

// For example, 0x0102030405060708 is stored as bytes 01 02 03 04 05 06 07 08 in the inline array.
THashResult::THashResult(uint64_t AHash) : Length(8) { Bits::StoreBE64(Inline, AHash); }

// For example, -1 is stored as FF FF FF FF.
THashResult::THashResult(int32_t AHash) : Length(4) { Bits::StoreBE32(Inline, static_cast<uint32_t>(AHash)); }

void THashResult::CheckSize(size_t ASize) const
{
    if (Length != ASize)
        throw EInvalidOperationHashLibException(FormatMessageText(
            SDifferingSizeOfByteArrayAndIntType, {std::to_string(Length), std::to_string(ASize)}));
}

uint8_t THashResult::GetUInt8() const
{
    CheckSize(1);
    return Data()[0];
}
uint16_t THashResult::GetUInt16() const
{
    CheckSize(2);
    // For example, bytes {0x12, 0x34} give 0x1234.
    return static_cast<uint16_t>((Data()[0] << 8) | Data()[1]);
}
uint32_t THashResult::GetUInt32() const
{
    CheckSize(4);
    return Bits::LoadBE32(Data());
}
int32_t THashResult::GetInt32() const
{
    CheckSize(4);
    // For example, bytes FF FF FF FE give -2.
    return static_cast<int32_t>(Bits::LoadBE32(Data()));
}
uint64_t THashResult::GetUInt64() const
{
    CheckSize(8);
    return Bits::LoadBE64(Data());
}

std::string THashResult::ToString(bool AGroup) const
{
    return TConverters::ConvertBytesToHexString(Data(), Length, AGroup);
}

bool THashResult::CompareTo(const IHashResultPtr& AOther) const
{
    // A null AOther is compared as an empty digest.
    return TArrayOps::ConstantTimeAreEqual(AOther ? AOther->GetBytes() : TBytes(), GetBytes());
}

uint32_t THashResult::GetHashCode() const
{
    // Bytes become UTF-8 text, then Base64. Each character, folded to upper case, is mixed in by a
    // 5-bit rotate and an xor; a first 'a' gives h = 0x41.
    std::string text = TConverters::ConvertBytesToString(GetBytes(), TEncoding::UTF8());
    std::string b64 = TBase64::Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint32_t h = 0;
    for (char c : b64) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        h = std::rotl(h, 5) ^ static_cast<uint8_t>(c);
    }
    return h;
}

} // namespace HashLib
