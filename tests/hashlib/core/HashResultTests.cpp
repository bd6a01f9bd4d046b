// The digest object, byte-order helpers and array utilities.
#include "core/HlpArrayOps.h"
#include "core/HlpByteOrder.h"
#include "core/HlpConverters.h"
#include "core/HlpHashLibException.h"
#include "core/HlpHashResult.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Defined when GCC reports AddressSanitizer through __SANITIZE_ADDRESS__; the branch below does
// the same for compilers that answer __has_feature.
#define QUILLSUM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The nested #if keeps __has_feature(...) from being evaluated by preprocessors that lack it,
// where it would be a syntax error.
#define QUILLSUM_TEST_ASAN 1
#endif
#endif
#if defined(QUILLSUM_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

using namespace HashLib;

namespace {
// Moves the bytes into a shared THashResult, so each check goes through the same pointer type that
// the hashes hand back.
IHashResultPtr Result(TBytes AB) { return std::make_shared<THashResult>(std::move(AB)); }
} // namespace

// Dashes go only between bytes, so one byte or none shows no dash; BytesToDashedHex takes a start
// index and an optional count: from 1 it gives FF-10, from 0 with 2 it gives 0A-FF.
TEST(HashResult, Text)
{
    EXPECT_EQ(Result({0x01, 0xAB, 0x00, 0xFF})->ToString(false), "01AB00FF");
    EXPECT_EQ(Result({0x01, 0xAB, 0x00, 0xFF})->ToString(true), "01-AB-00-FF");
    EXPECT_EQ(Result({0x0A})->ToString(false), "0A");
    EXPECT_EQ(Result({0x0A})->ToString(true), "0A");
    EXPECT_EQ(Result({})->ToString(true), "");
    EXPECT_EQ(TByteOrder::BytesToDashedHex({0x0A, 0xFF, 0x10}, 1), "FF-10");
    EXPECT_EQ(TByteOrder::BytesToDashedHex({0x0A, 0xFF, 0x10}, 0, 2), "0A-FF");
}

TEST(HashResult, IntegerViews)
{
    // The bytes are read most significant first: FF FF FF FE is 0xFFFFFFFE, which is 4294967294
    // unsigned and -2 as int32.
    auto r = Result({0xFF, 0xFF, 0xFF, 0xFE});
    EXPECT_EQ(r->GetInt32(), -2);
    EXPECT_EQ(r->GetUInt32(), 4294967294u);
    EXPECT_EQ(Result({0x12, 0x34})->GetUInt16(), 0x1234);
    EXPECT_EQ(Result({0x7F})->GetUInt8(), 0x7F);
    EXPECT_EQ(THashResult(uint64_t(0x0102030405060708)).GetBytes(), (TBytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(THashResult(uint64_t(0x0102030405060708)).GetUInt64(), 0x0102030405060708u);
    EXPECT_EQ(THashResult(int32_t(-2)).GetBytes(), (TBytes{0xFF, 0xFF, 0xFF, 0xFE}));

    // Each integer view needs the digest to have exactly that type's size, so 16 bytes read as 4
    // fail, and the message names both sizes.
    try {
        Result(TBytes(16))->GetUInt32();
        FAIL();
    } catch (const EInvalidOperationHashLibException& e) {
        EXPECT_STREQ(e.what(), "The size of the byte array (16) and integer type (4) have to match.");
    }
    EXPECT_THROW(Result(TBytes(4))->GetUInt8(), EInvalidOperationHashLibException);
    EXPECT_THROW(Result(TBytes(4))->GetUInt16(), EInvalidOperationHashLibException);
    EXPECT_THROW(Result(TBytes(5))->GetInt32(), EInvalidOperationHashLibException);
    EXPECT_THROW(Result(TBytes(4))->GetUInt64(), EInvalidOperationHashLibException);
}

TEST(HashResult, CompareTo)
{
    // Unequal lengths compare false even when one digest is a prefix of the other, and null
    // compares false rather than throwing.
    EXPECT_FALSE(Result({1, 2})->CompareTo(Result({1, 2, 0})));
    EXPECT_FALSE(Result({1, 2, 3})->CompareTo(Result({1, 2, 4})));
    EXPECT_TRUE(Result(TBytes(64, 7))->CompareTo(Result(TBytes(64, 7))));
    EXPECT_FALSE(Result({1})->CompareTo(nullptr));
}

TEST(HashResult, HashCode)
{
    EXPECT_EQ(Result({0x61, 0x62, 0x63})->GetHashCode(), 3003658u);
    // The empty digest hashes to 0, while the three-byte value is pinned to a fixed number.
    EXPECT_EQ(Result({})->GetHashCode(), 0u);
    // Ill-formed UTF-8 is replaced, never a failure.
    EXPECT_NO_THROW(Result({0xFF, 0xC3, 0x00, 0x80})->GetHashCode());
}

#if defined(QUILLSUM_TEST_ASAN)
// A released result's block is kept for the thread's next result; under
// AddressSanitizer it is poisoned meanwhile, so a use after the release is
// caught as if it had gone back to the heap.
TEST(HashResult, KeptBlockIsPoisoned)
{
    // The same thread releases a result and then makes the next one, which is the only case where
    // the kept block can be handed back.
    IHashResultPtr first = THashResult::MakeUInt64(1);
    const void* block = first.get();
    first.reset();
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    IHashResultPtr second = THashResult::MakeUInt64(2);
    // The test stops here if a different block came back, since the unpoisoning check below would
    // then be about some other address.
    ASSERT_EQ(static_cast<const void*>(second.get()), block) << "the block was not kept";
    EXPECT_FALSE(__asan_address_is_poisoned(block));
    EXPECT_EQ(second->GetUInt64(), 2u);
}
#endif

TEST(Converters, SwapCopies)
{
    // Index 0 holds a spare byte, so offset 1 reads from an unaligned address; each 4-byte group
    // is reversed, 0,1,2,3 becoming 3,2,1,0.
    const uint8_t src[9] = {0xEE, 0, 1, 2, 3, 4, 5, 6, 7};
    uint8_t dst[8] = {};
    TConverters::SwapCopyUInt32(src, 1, dst, 0, 8); // unaligned source
    EXPECT_EQ(TBytes(dst, dst + 8), (TBytes{3, 2, 1, 0, 7, 6, 5, 4}));
    TConverters::SwapCopyUInt32(src + 1, 0, dst, 0, 8);
    EXPECT_EQ(TBytes(dst, dst + 8), (TBytes{3, 2, 1, 0, 7, 6, 5, 4}));
    TConverters::SwapCopyUInt64(src, 1, dst, 0, 8);
    EXPECT_EQ(TBytes(dst, dst + 8), (TBytes{7, 6, 5, 4, 3, 2, 1, 0}));

    // The low byte is 01, so the little-endian copy writes 01 to 08 and the big-endian copy writes
    // 08 to 01.
    const uint64_t word = 0x0807060504030201;
    TConverters::LittleEndianCopyUInt64(&word, 0, dst, 0, 8);
    EXPECT_EQ(TBytes(dst, dst + 8), (TBytes{1, 2, 3, 4, 5, 6, 7, 8}));
    TConverters::BigEndianCopyUInt64(&word, 0, dst, 0, 8);
    EXPECT_EQ(TBytes(dst, dst + 8), (TBytes{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(Converters, Reads)
{
    const uint8_t b[5] = {0x00, 0x12, 0x34, 0x56, 0x78};
    // Offset 1 skips the leading 0x00: 12 34 56 78 read big-endian is 0x12345678 and little-endian
    // is 0x78563412.
    EXPECT_EQ(TConverters::ReadUInt32BE(b, 1), 0x12345678u);
    EXPECT_EQ(TConverters::ReadUInt32LE(b, 1), 0x78563412u);
    const uint8_t q[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(TConverters::ReadUInt64LE(q, 1), 0x0807060504030201u);
    EXPECT_EQ(TConverters::ReadUInt64BE(q, 1), 0x0102030405060708u);
}

TEST(ArrayOps, EqualityFillClone)
{
    EXPECT_TRUE(TArrayOps::ConstantTimeAreEqual({}, {}));
    EXPECT_FALSE(TArrayOps::ConstantTimeAreEqual({1, 2}, {1, 2, 0}));
    EXPECT_FALSE(TArrayOps::ConstantTimeAreEqual({1, 2, 3}, {1, 2, 4}));

    // Zero-length and null fills must do nothing; on w, Fill(1, 3, 9) writes indexes 1 and 2 only,
    // giving {1, 9, 9, 4}.
    TBytes empty;
    TArrayOps::Fill(empty, 0, 0, 5);
    TArrayOps::Fill(nullptr, 10, 5);
    EXPECT_TRUE(empty.empty());
    THashLibUInt32Array w = {1, 2, 3, 4};
    TArrayOps::Fill(w, 1, 3, 9u);
    EXPECT_EQ(w, (THashLibUInt32Array{1, 9, 9, 4}));
    TArrayOps::ZeroFill(w);
    EXPECT_EQ(w, THashLibUInt32Array(4, 0));

    // The rows differ in length, so the clone must copy each row at its own size into new storage;
    // zeroing m afterwards leaves copy[1][4] at 5.
    THashLibMatrixUInt32Array m = {{1, 2, 3}, {1, 2, 3, 4, 5}};
    auto copy = TArrayOps::CloneArray(m);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0].size(), 3u);
    EXPECT_EQ(copy[1].size(), 5u);
    EXPECT_NE(copy[1].data(), m[1].data());
    TArrayOps::ZeroFill(m);
    EXPECT_EQ(copy[1][4], 5u);
    EXPECT_EQ(m[1], THashLibUInt32Array(5, 0));
    EXPECT_EQ(TArrayOps::Concatenate({1}, {2, 3}), (THashLibUInt32Array{1, 2, 3}));
}
