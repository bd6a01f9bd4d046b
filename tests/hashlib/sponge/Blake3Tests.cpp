// BLAKE3: the official test vectors, the chunk and subtree boundaries fed in
// every split, clones, keys, longer outputs, and the BLAKE3 team's C
// implementation as an independent oracle on random lengths and splits.
// The suite runs once per instruction-set level, so every path runs all of it.
#include "core/HlpHashLibException.h"
#include "factory/HlpHashFactory.h"
#include "sponge/HlpBlake3.h"
#include "TestUtil.h"

#include <blake3.h>
#include <gtest/gtest.h>

#include <random>

using namespace HashLib;

using namespace testutil;

namespace {

// The key of the official keyed vectors.
const std::string kVectorKey = "whats the Elvish word for friend";

// Plain and Keyed are lowercase hex of the first 32 output bytes for that length.
struct TVector {
    size_t Length; // input: byte i = i mod 251
    const char* Plain;
    const char* Keyed;
};

// BLAKE3 team, test_vectors/test_vectors.json (github.com/BLAKE3-team/BLAKE3):
// "hash" and "keyed_hash", first 32 bytes of each.
const TVector kVectors[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262",
     "92b2b75604ed3c761f9d6f62392c8a9227ad0ea3f09573e783f1498a4ed60d26"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213",
     "6d7878dfff2f485635d39013278ae14f1454b8c0a3a2d34bc1ab38228a80c95b"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11",
     "c951ecdf03288d0fcc96ee3413563d8a6d3589547f2c2fb36d9786470f1b9d6e"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7",
     "75c46f6f3d9eb4f55ecaaee480db732e6c2105546f1e675003687c31719c7ba4"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444",
     "357dc55de0c7e382c900fd6e320acc04146be01db6a8ce7210b7189bd664ea69"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a",
     "879cf1fa2ea0e79126cb1063617a05b6ad9d0b696d0d757cf053439f60a99dd1"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030",
     "9f29700902f7c86e514ddc4df1e3049f258b2472b6dd5267f61bf13983b78dd5"},
    {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2",
     "044a0e7b172a312dc02a4c9a818c036ffa2776368d7f528268d2e6b5df191770"},
    {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3",
     "68dede9bef00ba89e43f31a6825f4cf433389fedae75c04ee9f0cf16a427c95a"},
    {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969",
     "befc660aea2f1718884cd8deb9902811d332f4fc4a38cf7c7300d597a081bfc0"},
    {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995",
     "00df940cd36bb9fa7cbbc3556744e0dbc8191401afe70520ba292ee3ca80abbc"},
    {5120, "9cadc15fed8b5d854562b26a9536d9707cadeda9b143978f319ab34230535833",
     "2c493e48e9b9bf31e0553a22b23503c0a3388f035cece68eb438d22fa1943e20"},
    {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff",
     "6ccf1c34753e7a044db80798ecd0782a8f76f33563accaddbfbb2e0ea4b2d024"},
    {6144, "3e2e5b74e048f3add6d21faab3f83aa44d3b2278afb83b80b3c35164ebeca205",
     "3d6b6d21281d0ade5b2b016ae4034c5dec10ca7e475f90f76eac7138e9bc8f1d"},
    {6145, "f1323a8631446cc50536a9f705ee5cb619424d46887f3c376c695b70e0f0507f",
     "9ac301e9e39e45e3250a7e3b3df701aa0fb6889fbd80eeecf28dbc6300fbc539"},
    {7168, "61da957ec2499a95d6b8023e2b0e604ec7f6b50e80a9678b89d2628e99ada77a",
     "b42835e40e9d4a7f42ad8cc04f85a963a76e18198377ed84adddeaecacc6f3fc"},
    {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817",
     "ed9b1a922c046fdb3d423ae34e143b05ca1bf28b710432857bf738bcedbfa511"},
    {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63",
     "dc9637c8845a770b4cbf76b8daec0eebf7dc2eac11498517f08d44c8fc00d58a"},
    {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b",
     "954a2a75420c8d6547e3ba5b98d963e6fa6491addc8c023189cc519821b4a1f5"},
    {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4",
     "9e9fc4eb7cf081ea7c47d1807790ed211bfec56aa25bb7037784c13c4b707b0d"},
    {31744, "62b6960e1a44bcc1eb1a611a8d6235b6b4b78f32e7abc4fb4c6cdcce94895c47",
     "efa53b389ab67c593dba624d898d0f7353ab99e4ac9d42302ee64cbf9939a419"},
    {100000, "d93c23eedaf165a7e0be908ba86f1a7a520d568d2d13cde787c8580c5c72cc54",
     "74c836d008247adebbc032d1bced2e71d19050b5c39fa03c43d4160ad8d17073"},
};

// The vector key's 32 characters, taken as key bytes.
TBytes Key() { return Bytes(kVectorKey); }

// An empty key selects plain mode; otherwise the oracle is keyed with the first 32 bytes of AKey.
// An AOutLength above 32 reads further extendable output.
TBytes Oracle(const uint8_t* AData, size_t ALength, const TBytes& AKey, size_t AOutLength = 32)
{
    blake3_hasher hasher;
    if (AKey.empty())
        blake3_hasher_init(&hasher);
    else
        blake3_hasher_init_keyed(&hasher, AKey.data());
    blake3_hasher_update(&hasher, AData, ALength);
    TBytes out(AOutLength);
    blake3_hasher_finalize(&hasher, out.data(), AOutLength);
    return out;
}

TBytes Oracle(const TBytes& AData, const TBytes& AKey) { return Oracle(AData.data(), AData.size(), AKey); }

// One-shot digest as hex, comparable with the lowercase vectors.
std::string Digest(IHash& AHash, const TBytes& AData) { return Hex(AHash.ComputeBytes(AData)->GetBytes()); }

// AData fed in pieces that end at the given cuts.
std::string DigestInPieces(IHash& AHash, const TBytes& AData, const std::vector<size_t>& ACuts)
{
    // Cuts must be ascending and within the data. Equal cuts give empty pieces, and the rest after
    // the last cut is always fed, even when empty. For 10 bytes and cuts {3, 7}, the pieces are 3,
    // 4 and 3 bytes.
    AHash.Initialize();
    size_t at = 0;
    for (size_t cut : ACuts) {
        AHash.TransformUntyped(AData.data() + at, static_cast<int64_t>(cut - at));
        at = cut;
    }
    AHash.TransformUntyped(AData.data() + at, static_cast<int64_t>(AData.size() - at));
    return Hex(AHash.TransformFinal()->GetBytes());
}

} // namespace

TEST(Blake3, OfficialVectorsPlainAndKeyed)
{
    TBlake3 plain(32, {});
    TBlake3 keyed(32, Key());
    for (const TVector& v : kVectors) {
        const TBytes msg = Mod251(v.Length);
        EXPECT_EQ(Digest(plain, msg), v.Plain) << v.Length;
        EXPECT_EQ(Digest(keyed, msg), v.Keyed) << v.Length;
        // Block-sized pieces and odd ones give the same.
        for (size_t piece : {size_t{1}, size_t{64}, size_t{1000}, size_t{1024}, size_t{4096}, size_t{16385}}) {
            // Piece sizes not shorter than the message are skipped, except 1. For 1025 bytes and
            // pieces of 1024, the cuts are {1024}: one full chunk, then one byte.
            if (piece >= v.Length && piece != 1) continue;
            std::vector<size_t> cuts;
            for (size_t at = piece; at < v.Length; at += piece) cuts.push_back(at);
            // Only the keyed object is checked in pieces.
            EXPECT_EQ(DigestInPieces(keyed, msg, cuts), v.Keyed) << v.Length << " in pieces of " << piece;
        }
    }
}

TEST(Blake3, TheFactoryEntryIsPlainBlake3_256)
{
    // Find returns the registered creator for the name, and ASSERT_NE stops the test before a null
    // one is called.
    const THashFactory::TCreateFunction create = THashFactory::Find("CreateBlake3_256");
    ASSERT_NE(create, nullptr);
    IHashPtr h = create();
    EXPECT_EQ(h->GetName(), "TBlake3_256");
    EXPECT_EQ(h->GetHashSize(), 32);
    EXPECT_EQ(h->GetBlockSize(), 64);
    // The default read size is 64 KiB.
    EXPECT_EQ(h->GetBufferSize(), 65536);
    EXPECT_NE(dynamic_cast<ICryptoNotBuildIn*>(h.get()), nullptr);
    EXPECT_NE(dynamic_cast<IHashAlgorithm*>(h.get()), nullptr);
    // ToString gives uppercase hex; the empty message gives the first vector's plain digest.
    EXPECT_EQ(h->ComputeBytes({})->ToString(), "AF1349B9F5F9A1A6A0404DEA36DCC9499BCB25C9ADC112B7CC9A93CAE41F3262");
    EXPECT_EQ(Digest(*THashFactory::CreateBlake3_256({}), Mod251(1025)), Digest(*h, Mod251(1025)));
    // The keyed factory must give the 1025-byte keyed vector.
    EXPECT_EQ(Digest(*THashFactory::CreateBlake3_256(Key()), Mod251(1025)),
              "357dc55de0c7e382c900fd6e320acc04146be01db6a8ce7210b7189bd664ea69");
}

TEST(Blake3, KeysOfAnyLengthButZeroAnd32AreRefused)
{
    for (size_t length : {1, 16, 31, 33, 64}) {
        try {
            // Each of these lengths must throw EArgumentOutOfRangeHashLibException with the length
            // in its message. No throw is recorded as a failure, and any other exception type
            // escapes and fails the test.
            THashFactory::CreateBlake3_256(TBytes(length, 7));
            ADD_FAILURE() << "a key of " << length << " bytes was taken";
        } catch (const EArgumentOutOfRangeHashLibException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "\"Key\" Length Must Not Be Greater Than 32, \"" + std::to_string(length) + "\"");
        }
    }
    EXPECT_NO_THROW(TBlake3(32, TBytes(32, 0)));
    // An all-zero key is still a key: keyed mode differs from plain.
    EXPECT_NE(Digest(*THashFactory::CreateBlake3_256(TBytes(32, 0)), Mod251(10)),
              Digest(*THashFactory::CreateBlake3_256({}), Mod251(10)));
}

TEST(Blake3, EverySplitOfChunkBoundaryLengths)
{
    TBlake3 h(32, {});
    // Around the chunk edge of 1024, two chunks, and one byte past eight chunks.
    for (size_t length : {1023, 1024, 1025, 2048, 2049, 8 * 1024 + 1}) {
        const TBytes msg = Mod251(length);
        const std::string expected = Hex(Oracle(msg, {}));
        ASSERT_EQ(Digest(h, msg), expected) << length;
        // Every cut from 0 to length, so both an empty first piece and an empty last piece occur.
        for (size_t cut = 0; cut <= length; ++cut)
            ASSERT_EQ(DigestInPieces(h, msg, {cut}), expected) << length << " cut at " << cut;
        // Three pieces around the block and chunk edges.
        for (size_t first : {63, 64, 65, 1023, 1024, 1025}) {
            for (size_t second : {1, 63, 64, 1024, 1025}) {
                // Cut pairs that run past the end of the message are skipped.
                if (first + second > length) continue;
                ASSERT_EQ(DigestInPieces(h, msg, {first, first + second}), expected)
                    << length << " cut at " << first << " and " << first + second;
            }
        }
    }
}

TEST(Blake3, WholeSubtreesAndLongRunsMatchTheOracle)
{
    // Runs of whole chunks go through the lanes in aligned subtrees; these
    // lengths end exactly on, just before and just after such subtrees,
    // and start them after a partial chunk.
    TBlake3 plain(32, {});
    TBlake3 keyed(32, Key());
    // Chunk counts around powers of two. The delta makes the message end one byte short of,
    // exactly on, or one byte past the last chunk: 16 chunks with -1 give 16383 bytes.
    for (size_t chunks : {2, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 64, 127, 128, 129, 255, 256, 257, 1024}) {
        for (long delta : {-1L, 0L, 1L}) {
            const size_t length = chunks * 1024 + static_cast<size_t>(delta);
            const TBytes msg = Mod251(length);
            EXPECT_EQ(Digest(plain, msg), Hex(Oracle(msg, {}))) << length;
            EXPECT_EQ(Digest(keyed, msg), Hex(Oracle(msg, Key()))) << length;
            // One chunk first, so the run starts at an odd chunk counter;
            // a partial chunk first, then the rest in one piece.
            EXPECT_EQ(DigestInPieces(plain, msg, {std::min<size_t>(1024, length)}), Hex(Oracle(msg, {}))) << length;
            EXPECT_EQ(DigestInPieces(keyed, msg, {std::min<size_t>(100, length)}), Hex(Oracle(msg, Key())))
                << length;
        }
    }
}

TEST(Blake3, RandomLengthsAndSplitsMatchTheOracle)
{
    std::mt19937 rng(20240715);
    TBlake3 plain(32, {});
    TBlake3 keyed(32, Key());
    for (int trial = 0; trial < 3000; ++trial) {
        // Mostly short messages, some over many chunks and subtrees.
        const size_t limit = trial % 50 == 0 ? 600000 : trial % 5 == 0 ? 40000 : 5000;
        const size_t length = std::uniform_int_distribution<size_t>(0, limit)(rng);
        TBytes msg(length);
        for (uint8_t& b : msg) b = static_cast<uint8_t>(rng());
        std::vector<size_t> cuts;
        const int pieces = std::uniform_int_distribution<int>(0, 6)(rng);
        // Up to six cuts, which may repeat or sit at 0 or at length. Sorting makes them ascending,
        // as DigestInPieces needs.
        for (int i = 0; i < pieces; ++i) cuts.push_back(std::uniform_int_distribution<size_t>(0, length)(rng));
        std::sort(cuts.begin(), cuts.end());
        // Odd trials use the keyed object and the oracle's keyed mode.
        TBlake3& h = trial % 2 ? keyed : plain;
        const TBytes key = trial % 2 ? Key() : TBytes();
        ASSERT_EQ(DigestInPieces(h, msg, cuts), Hex(Oracle(msg, key))) << "trial " << trial << ", " << length << " bytes";
    }
}

TEST(Blake3, CloneInTheMiddleOfAMessage)
{
    const TBytes msg = Mod251(70000);
    const TBytes other = Mod251(3000);
    // Cut points at 0, at block and chunk edges, at 64 KiB and at the last byte.
    for (size_t at : {0, 1, 64, 1000, 1024, 1025, 2048, 5000, 16384, 65536, 69999}) {
        TBlake3 h(32, Key());
        h.Initialize();
        h.TransformUntyped(msg.data(), static_cast<int64_t>(at));
        // The copy takes the mid-message state, then the source goes on with other data. State
        // shared between them would break one of the two results.
        IHashPtr copy = h.Clone();
        h.TransformBytes(other); // the source goes on with something else
        copy->TransformUntyped(msg.data() + at, static_cast<int64_t>(msg.size() - at));
        EXPECT_EQ(Hex(copy->TransformFinal()->GetBytes()), Hex(Oracle(msg, Key()))) << "clone at " << at;
        TBytes both(msg.begin(), msg.begin() + static_cast<long>(at));
        both.insert(both.end(), other.begin(), other.end());
        // The source's digest covers the prefix before the clone, followed by other.
        EXPECT_EQ(Hex(h.TransformFinal()->GetBytes()), Hex(Oracle(both, Key()))) << "source at " << at;
    }
}

TEST(Blake3, LongerDigestsAreTheExtendableOutput)
{
    const TBytes msg = Mod251(3000);
    // Sizes from 0 to 255: below, at and beyond one 64-byte output block.
    for (uint8_t size : {0, 1, 31, 33, 63, 64, 65, 128, 200, 255}) {
        TBlake3 plain(size, {});
        TBlake3 keyed(size, Key());
        // The name carries the size in bits: size 200 gives TBlake3_1600, and size 0 gives
        // TBlake3_0.
        EXPECT_EQ(plain.GetName(), "TBlake3_" + std::to_string(8 * size));
        EXPECT_EQ(Digest(plain, msg), Hex(Oracle(msg.data(), msg.size(), {}, size))) << int(size);
        // Keyed output of the empty message; the oracle gets a null pointer with length 0.
        EXPECT_EQ(Digest(keyed, {}), Hex(Oracle(nullptr, 0, Key(), size))) << int(size);
        // A clone keeps the output size.
        EXPECT_EQ(plain.Clone()->GetName(), plain.GetName());
    }
}

TEST(Blake3, FilesAreHashedLikeBytes)
{
    // Whole-buffer reads (64 KiB) feed whole subtrees; odd buffer sizes
    // split chunks.
    const TBytes msg = Mod251(300000);
    TTempDir dir;
    // Writes the message to a file in a temporary directory; File returns its path.
    const std::string path = dir.File("m.bin", msg);
    const std::string expected = Hex(Oracle(msg, {}));
    // The default 64 KiB, a size that is not a multiple of the 1024-byte chunk, exactly three
    // chunks, and 100000 bytes.
    for (int32_t buffer : {65536, 1000, 3072, 100000}) {
        IHashPtr h = THashFactory::CreateBlake3_256({});
        h->SetBufferSize(buffer);
        EXPECT_EQ(Hex(h->ComputeFile(path)->GetBytes()), expected) << buffer;
    }
}
