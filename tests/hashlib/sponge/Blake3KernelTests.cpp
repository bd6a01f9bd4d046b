// The code of the BLAKE3 path this run uses, function by function, against
// the portable code: counts of inputs that fill the lanes or leave tails,
// counters that carry into their high word (a message would need 4 TiB to
// get there), parents hashed in place, partial and flagged single blocks.
#include "core/HlpCpuFeatures.h"
#include "sponge/HlpBlake3.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace HashLib;
using namespace HashLib::Blake3;

using namespace testutil;

namespace {

// Looks up the kernel table whose name matches TBlake3::ActivePath. Builds for other processors,
// and names not listed, fall back to the portable table, which is then compared with itself.
const TKernels& Active()
{
#if defined(__x86_64__) || defined(__i386__)
    const std::string path = TBlake3::ActivePath();
    if (path == "avx512") return kAvx512;
    if (path == "avx2") return kAvx2;
    if (path == "sse41") return kSse41;
#endif
    return kPortable;
}

TBytes Random(std::mt19937& ARng, size_t ALength)
{
    TBytes b(ALength);
    for (uint8_t& x : b) x = static_cast<uint8_t>(ARng());
    return b;
}

void RandomWords(std::mt19937& ARng, uint32_t* AWords, size_t ACount)
{
    for (size_t i = 0; i < ACount; ++i) AWords[i] = static_cast<uint32_t>(ARng());
}

// Counters at 0; small ones; a few below and at 0xFFFFFFFF, so runs of chunks carry into the high
// word; one with a nonzero high word; and ~0 - 40, which leaves room for all 40 chunks without
// wrapping 64 bits.
const uint64_t kCounters[] = {0, 1, 5, 0xFFFFFFFFull - 3, 0xFFFFFFFFull, 0x123456789ull - 16, ~0ull - 40};

} // namespace

TEST(Blake3Kernels, ActivePathIsTheLevels)
{
    // Fails if Active fell back to the portable table while another path is in use.
    EXPECT_STREQ(Active().Name, TBlake3::ActivePath());
}

TEST(Blake3Kernels, ChunksInEveryCountMatchPortable)
{
    const TKernels& k = Active();
    std::mt19937 rng(31);
    const TBytes input = Random(rng, 40 * kChunkLen);
    for (size_t count = 1; count <= 40; ++count) {
        for (uint64_t counter : kCounters) {
            uint32_t key[8];
            RandomWords(rng, key, 8);
            // The keyed flag is set on even counts only.
            const uint32_t flags = count % 2 ? 0 : KEYED_HASH;
            // 32 spare bytes of 0xEE sit past the outputs. Comparing the whole buffers also
            // catches a kernel writing beyond its last chaining value.
            TBytes ours(32 * count + 32, 0xEE), theirs(32 * count + 32, 0xEE);
            k.Many.Chunks(input.data(), count, key, counter, flags, ours.data());
            kPortable.Many.Chunks(input.data(), count, key, counter, flags, theirs.data());
            ASSERT_EQ(Hex(ours), Hex(theirs)) << count << " chunks from counter " << counter;
        }
    }
}

TEST(Blake3Kernels, ParentsInEveryCountMatchPortableAlsoInPlace)
{
    const TKernels& k = Active();
    std::mt19937 rng(37);
    for (size_t count = 1; count <= 40; ++count) {
        const TBytes input = Random(rng, 64 * count);
        uint32_t key[8];
        RandomWords(rng, key, 8);
        TBytes theirs(32 * count);
        // Each 64-byte pair of children gives one 32-byte parent.
        kPortable.Many.Parents(input.data(), count, key, 0, theirs.data());
        TBytes ours(32 * count);
        k.Many.Parents(input.data(), count, key, 0, ours.data());
        ASSERT_EQ(Hex(ours), Hex(theirs)) << count << " parents";
        TBytes inPlace = input;
        // Output is written over its own input. The tail beyond 32 * count still holds input and
        // is not compared.
        k.Many.Parents(inPlace.data(), count, key, 0, inPlace.data());
        ASSERT_EQ(Hex(TBytes(inPlace.begin(), inPlace.begin() + 32 * static_cast<long>(count))), Hex(theirs))
            << count << " parents in place";
    }
}

TEST(Blake3Kernels, SubtreesReduceToTheirTwoChildrenLikePortable)
{
    const TKernels& k = Active();
    std::mt19937 rng(43);
    // Powers of two, from 2 to 256 values.
    for (size_t count = 2; count <= 256; count *= 2) {
        for (uint32_t flags : {0u, KEYED_HASH}) {
            TBytes ours = Random(rng, 32 * count);
            TBytes theirs = ours;
            uint32_t key[8];
            RandomWords(rng, key, 8);
            k.Many.ReduceToTwo(ours.data(), count, key, flags);
            kPortable.Many.ReduceToTwo(theirs.data(), count, key, flags);
            // Only the two values left at the front, 64 bytes, are compared.
            ASSERT_EQ(Hex(TBytes(ours.begin(), ours.begin() + 64)), Hex(TBytes(theirs.begin(), theirs.begin() + 64)))
                << count << " values, flags " << flags;
        }
    }
    // The portable reduction is the tree of parents: four values.
    TBytes cvs = Mod251(128);
    uint32_t left[8], right[8];
    std::copy(IV, IV + 8, left);
    std::copy(IV, IV + 8, right);
    // The left parent comes from values 0 and 1 and the right from values 2 and 3. Each is one
    // PARENT block with counter 0 and IV as the key.
    kPortable.Compress(left, cvs.data(), 64, 0, PARENT);
    kPortable.Compress(right, cvs.data() + 64, 64, 0, PARENT);
    // The four values reduce in place to exactly those two parents.
    kPortable.Many.ReduceToTwo(cvs.data(), 4, IV, 0);
    EXPECT_EQ(0, std::memcmp(cvs.data(), left, 32));
    EXPECT_EQ(0, std::memcmp(cvs.data() + 32, right, 32));
}

TEST(Blake3Kernels, SingleBlocksMatchPortable)
{
    const TKernels& k = Active();
    std::mt19937 rng(41);
    const TBytes blocks = Random(rng, 16 * kBlockLen);
    for (uint64_t counter : kCounters) {
        for (uint32_t length : {0u, 1u, 17u, 63u, 64u}) {
            // No flags, a whole one-block root, a keyed parent, and a lone CHUNK_END.
            for (uint32_t flags : {0u, CHUNK_START | CHUNK_END | ROOT, PARENT | KEYED_HASH, CHUNK_END}) {
                uint32_t cv[8];
                RandomWords(rng, cv, 8);
                uint32_t ours[8], theirs[8];
                std::memcpy(ours, cv, sizeof cv);
                std::memcpy(theirs, cv, sizeof cv);
                k.Compress(ours, blocks.data(), length, counter, flags);
                kPortable.Compress(theirs, blocks.data(), length, counter, flags);
                ASSERT_EQ(0, std::memcmp(ours, theirs, sizeof ours)) << counter << " " << length << " " << flags;
                uint8_t xofOurs[64], xofTheirs[64];
                // Both XOF calls take the original cv, not the updated copies.
                k.CompressXof(cv, blocks.data(), length, counter, flags, xofOurs);
                kPortable.CompressXof(cv, blocks.data(), length, counter, flags, xofTheirs);
                ASSERT_EQ(0, std::memcmp(xofOurs, xofTheirs, 64)) << counter << " " << length << " " << flags;
                // The first half of the output is the chaining value.
                ASSERT_EQ(0, std::memcmp(xofOurs, ours, 32));
            }
        }
        // Block counts 0 through 16, each side starting from the same random state.
        for (size_t count = 0; count <= 16; ++count) {
            uint32_t ours[8], theirs[8];
            RandomWords(rng, ours, 8);
            std::memcpy(theirs, ours, sizeof ours);
            k.CompressBlocks(ours, blocks.data(), count, counter, KEYED_HASH, CHUNK_START);
            kPortable.CompressBlocks(theirs, blocks.data(), count, counter, KEYED_HASH, CHUNK_START);
            ASSERT_EQ(0, std::memcmp(ours, theirs, sizeof ours)) << count << " blocks";
        }
    }
}

TEST(Blake3Kernels, ParentBlockIsTheTwoChildrenCompressed)
{
    // A parent node is one block: the left and right chaining values,
    // counter 0, length 64, PARENT; the two-chunk message checks the
    // portable code against a known answer.
    const TBytes msg = Mod251(2048);
    uint8_t children[64];
    // Two 1024-byte chunks write their chaining values, left then right, into the 64-byte parent
    // block.
    kPortable.Many.Chunks(msg.data(), 2, IV, 0, 0, children);
    uint32_t root[8];
    std::memcpy(root, IV, sizeof root);
    // ROOT is set as well, since this parent is the top of a two-chunk tree and gives the digest.
    kPortable.Compress(root, children, 64, 0, PARENT | ROOT);
    TBytes digest(32);
    // The first 32 bytes of the state words are the 32-byte digest.
    std::memcpy(digest.data(), root, 32);
    // Official vector for 2048 bytes (test_vectors.json).
    EXPECT_EQ(Hex(digest), "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a");
}
