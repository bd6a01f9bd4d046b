// The same checks for every variant the factory creates: every create
// function without arguments, and the ones with arguments (BLAKE2 with a
// key, salt, personalisation and tree parameters, Snefru at other levels,
// BLAKE3 with a key) and the keyed hashes with a key that is not their
// default. A new factory row must be given its row in kVariants below, with
// the name and sizes its algorithm has; from then on it gets every check.
#include "factory/HlpHashFactory.h"
#include "sponge/HlpBlake2BParams.h"
#include "sponge/HlpBlake2SParams.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

using namespace HashLib;

using namespace testutil;

namespace {

// One row per variant the tests run. The same row feeds the parameterised suite, whose test names
// come from Id, and the cross-checks of EveryFactoryRowHasItsExpectations. So Id must be unique
// and usable as a test name, and any SameAs or DiffersFrom must name another row's Id.
struct TVariant {
    /// The test's name; for a factory function without arguments, its name.
    const char* Id;
    /// Null: THashFactory::Find(Id).
    IHashPtr (*Create)();
    // Compared with GetName on the created object and again on its Clone.
    const char* Name;
    // Digest length in bytes: checked against GetHashSize and against the byte count ComputeBytes
    // actually returns.
    int32_t HashSize;
    // Besides being compared with GetBlockSize, this value sets the message lengths, piece sizes
    // and cut points of the split, misalignment and clone tests. A wrong value fails one check and
    // also tests the wrong boundaries.
    int32_t BlockSize;
    /// Id of a row whose digests must equal this one's (the same variant
    /// reached another way) or, for a keyed or configured variant, differ
    /// from it (its parameters are not ignored).
    const char* SameAs = nullptr;
    // Checked only on non-empty messages, so a variant whose parameters cannot affect the empty
    // digest still passes.
    const char* DiffersFrom = nullptr;
};

// Consecutive bytes from AStart, wrapping at 256 because the counter is a uint8_t. For example,
// Pattern(3, 0xFE) gives FE FF 00. The different starts used below keep key, salt and
// personalisation unequal even at equal lengths.
TBytes Pattern(size_t ALength, uint8_t AStart)
{
    TBytes b(ALength);
    std::iota(b.begin(), b.end(), AStart);
    return b;
}

// Creates the keyed hash and sets a key of AKeyLength bytes. When GetKey does not return that same
// key, it yields nullptr. Then EveryFactoryRowHasItsExpectations reports the row as not in the
// factory, and the fixture's Create throws rather than testing an unkeyed object.
template <IHashWithKeyPtr (*ACreate)(), size_t AKeyLength>
IHashPtr WithKey()
{
    IHashWithKeyPtr h = ACreate();
    const TBytes key = Pattern(AKeyLength, 0xA1);
    h->SetKey(key);
    return h->GetKey() == key ? h : nullptr;
}

// Digest size in bytes. Key and salt lengths are free, and the personalisation always takes the
// salt's length.
template <typename TConfig>
std::shared_ptr<TConfig> Blake2Config(uint8_t AHashSize, size_t AKeyLength, size_t ASaltLength)
{
    // The hash size given here is what the table row expects. For example, 48 in Blake2BKeyed must
    // produce TBlake2B_384 with 48-byte digests.
    auto config = std::make_shared<TConfig>(AHashSize);
    config->SetKey(Pattern(AKeyLength, 0x10));
    config->SetSalt(Pattern(ASaltLength, 0x40));
    config->SetPersonalisation(Pattern(ASaltLength, 0x70));
    return config;
}

// Fixed, non-default tree parameters shared by both BLAKE2 forms; only the inner hash size
// differs, 64 for B and 32 for S.
template <typename TTreeConfig>
std::shared_ptr<TTreeConfig> Blake2Tree(uint8_t AInnerSize)
{
    auto tree = std::make_shared<TTreeConfig>();
    tree->SetFanOut(4);
    tree->SetMaxDepth(3);
    tree->SetLeafSize(4096);
    tree->SetNodeOffset(5);
    tree->SetNodeDepth(1);
    tree->SetInnerHashSize(AInnerSize);
    tree->SetIsLastNode(true);
    return tree;
}

// 48-byte digest, 64-byte key, 16-byte salt and personalisation. Its row expects digests unlike
// plain CreateBlake2B_384.
IHashPtr Blake2BKeyed() { return THashFactory::CreateBlake2B(Blake2Config<TBlake2BConfig>(48, 64, 16)); }
IHashPtr Blake2BTree()
{
    // A 32-byte digest with an odd 13-byte key plus tree parameters, compared against plain
    // CreateBlake2B_256.
    return THashFactory::CreateBlake2B(Blake2Config<TBlake2BConfig>(32, 13, 16), Blake2Tree<TBlake2BTreeConfig>(64));
}
// The 2S counterpart: 28-byte digest, 32-byte key, 8-byte salt and personalisation, set against
// CreateBlake2S_224.
IHashPtr Blake2SKeyed() { return THashFactory::CreateBlake2S(Blake2Config<TBlake2SConfig>(28, 32, 8)); }
IHashPtr Blake2STree()
{
    // A 20-byte digest, 7-byte key, 8-byte salt and a tree with 32-byte inner hashes, set against
    // CreateBlake2S_160.
    return THashFactory::CreateBlake2S(Blake2Config<TBlake2SConfig>(20, 7, 8), Blake2Tree<TBlake2STreeConfig>(32));
}

// Names and sizes as the algorithms define them: the class name (Tiger,
// Snefru and BLAKE with their parameters), the digest length in bytes and
// the block size (the rate of the sponges, 1 for the byte-wise checksums).
const TVariant kVariants[] = {
    {"CreateAdler32", nullptr, "TAdler32", 4, 1},
    {"CreateFNV64", nullptr, "TFNV64", 8, 1},
    {"CreateFNV1a64", nullptr, "TFNV1a64", 8, 1},
    {"CreateXXHash32", nullptr, "TXXHash32", 4, 16},
    {"CreateXXHash64", nullptr, "TXXHash64", 8, 32},
    {"CreateMurmur2_64", nullptr, "TMurmur2_64", 8, 8},
    {"CreateMurmurHash3_x86_128", nullptr, "TMurmurHash3_x86_128", 16, 16},
    {"CreateMurmurHash3_x64_128", nullptr, "TMurmurHash3_x64_128", 16, 16},
    {"CreateSipHash2_4", nullptr, "TSipHash2_4", 8, 8},
    {"XXHash32WithKey", &WithKey<&THashFactory::CreateXXHash32, 4>, "TXXHash32", 4, 16, nullptr, "CreateXXHash32"},
    {"XXHash64WithKey", &WithKey<&THashFactory::CreateXXHash64, 8>, "TXXHash64", 8, 32, nullptr, "CreateXXHash64"},
    {"Murmur2_64WithKey", &WithKey<&THashFactory::CreateMurmur2_64, 8>, "TMurmur2_64", 8, 8, nullptr,
     "CreateMurmur2_64"},
    {"MurmurHash3_x86_128WithKey", &WithKey<&THashFactory::CreateMurmurHash3_x86_128, 4>, "TMurmurHash3_x86_128", 16,
     16, nullptr, "CreateMurmurHash3_x86_128"},
    {"MurmurHash3_x64_128WithKey", &WithKey<&THashFactory::CreateMurmurHash3_x64_128, 4>, "TMurmurHash3_x64_128", 16,
     16, nullptr, "CreateMurmurHash3_x64_128"},
    {"SipHash2_4WithKey", &WithKey<&THashFactory::CreateSipHash2_4, 16>, "TSipHash2_4", 8, 8, nullptr,
     "CreateSipHash2_4"},
    {"CreateMD4", nullptr, "TMD4", 16, 64},
    {"CreateMD5", nullptr, "TMD5", 16, 64},
    {"CreateSHA0", nullptr, "TSHA0", 20, 64},
    {"CreateSHA1", nullptr, "TSHA1", 20, 64},
    {"CreateSHA2_224", nullptr, "TSHA2_224", 28, 64},
    {"CreateSHA2_256", nullptr, "TSHA2_256", 32, 64},
    {"CreateSHA2_384", nullptr, "TSHA2_384", 48, 128},
    {"CreateSHA2_512", nullptr, "TSHA2_512", 64, 128},
    {"CreateSHA2_512_224", nullptr, "TSHA2_512_224", 28, 128},
    {"CreateSHA2_512_256", nullptr, "TSHA2_512_256", 32, 128},
    {"CreateMD2", nullptr, "TMD2", 16, 16},
    {"CreateRIPEMD128", nullptr, "TRIPEMD128", 16, 64},
    {"CreateRIPEMD160", nullptr, "TRIPEMD160", 20, 64},
    {"CreateRIPEMD256", nullptr, "TRIPEMD256", 32, 64},
    {"CreateRIPEMD320", nullptr, "TRIPEMD320", 40, 64},
    {"CreateHAS160", nullptr, "THAS160", 20, 64},
    {"CreateHaval_5_128", nullptr, "THaval_5_128", 16, 128},
    {"CreateHaval_5_160", nullptr, "THaval_5_160", 20, 128},
    {"CreateHaval_5_192", nullptr, "THaval_5_192", 24, 128},
    {"CreateHaval_5_224", nullptr, "THaval_5_224", 28, 128},
    {"CreateHaval_5_256", nullptr, "THaval_5_256", 32, 128},
    {"CreateTiger_128", nullptr, "TTiger_5_128", 16, 64},
    {"CreateTiger_160", nullptr, "TTiger_5_160", 20, 64},
    {"CreateTiger_192", nullptr, "TTiger_5_192", 24, 64},
    {"CreateTiger2_128", nullptr, "TTiger2_5_128", 16, 64},
    {"CreateTiger2_160", nullptr, "TTiger2_5_160", 20, 64},
    {"CreateTiger2_192", nullptr, "TTiger2_5_192", 24, 64},
    {"CreateSHA3_224", nullptr, "TSHA3_224", 28, 144},
    {"CreateSHA3_256", nullptr, "TSHA3_256", 32, 136},
    {"CreateSHA3_384", nullptr, "TSHA3_384", 48, 104},
    {"CreateSHA3_512", nullptr, "TSHA3_512", 64, 72},
    {"CreateKeccak_224", nullptr, "TKeccak_224", 28, 144},
    {"CreateKeccak_256", nullptr, "TKeccak_256", 32, 136},
    {"CreateKeccak_288", nullptr, "TKeccak_288", 36, 128},
    {"CreateKeccak_384", nullptr, "TKeccak_384", 48, 104},
    {"CreateKeccak_512", nullptr, "TKeccak_512", 64, 72},
    {"CreateBlake2B_160", nullptr, "TBlake2B_160", 20, 128},
    {"CreateBlake2B_256", nullptr, "TBlake2B_256", 32, 128},
    {"CreateBlake2B_384", nullptr, "TBlake2B_384", 48, 128},
    {"CreateBlake2B_512", nullptr, "TBlake2B_512", 64, 128},
    {"Blake2BWithoutConfig", [] { return THashFactory::CreateBlake2B(); }, "TBlake2B_512", 64, 128,
     "CreateBlake2B_512"},
    {"Blake2BKeySaltPersonalisation", &Blake2BKeyed, "TBlake2B_384", 48, 128, nullptr, "CreateBlake2B_384"},
    {"Blake2BTree", &Blake2BTree, "TBlake2B_256", 32, 128, nullptr, "CreateBlake2B_256"},
    {"CreateBlake2S_128", nullptr, "TBlake2S_128", 16, 64},
    {"CreateBlake2S_160", nullptr, "TBlake2S_160", 20, 64},
    {"CreateBlake2S_224", nullptr, "TBlake2S_224", 28, 64},
    {"CreateBlake2S_256", nullptr, "TBlake2S_256", 32, 64},
    {"Blake2SWithoutConfig", [] { return THashFactory::CreateBlake2S(); }, "TBlake2S_256", 32, 64,
     "CreateBlake2S_256"},
    {"Blake2SKeySaltPersonalisation", &Blake2SKeyed, "TBlake2S_224", 28, 64, nullptr, "CreateBlake2S_224"},
    {"Blake2STree", &Blake2STree, "TBlake2S_160", 20, 64, nullptr, "CreateBlake2S_160"},
    {"CreateBlake3_256", nullptr, "TBlake3_256", 32, 64},
    {"Blake3WithKey", [] { return THashFactory::CreateBlake3_256(Pattern(32, 0x20)); }, "TBlake3_256", 32, 64, nullptr,
     "CreateBlake3_256"},
    {"CreateGost", nullptr, "TGost", 32, 32},
    {"CreateGOST3411_2012_256", nullptr, "TGOST3411_2012_256", 32, 64},
    {"CreateGOST3411_2012_512", nullptr, "TGOST3411_2012_512", 64, 64},
    {"CreateWhirlPool", nullptr, "TWhirlPool", 64, 64},
    {"CreateSnefru_8_128", nullptr, "TSnefru_8_128", 16, 48},
    {"CreateSnefru_8_256", nullptr, "TSnefru_8_256", 32, 32},
    {"Snefru_1_128", [] { return THashFactory::CreateSnefru(1, 16); }, "TSnefru_1_128", 16, 48, nullptr,
     "CreateSnefru_8_128"},
    {"Snefru_4_256", [] { return THashFactory::CreateSnefru(4, 32); }, "TSnefru_4_256", 32, 32, nullptr,
     "CreateSnefru_8_256"},
    {"CreateGrindahl256", nullptr, "TGrindahl256", 32, 4},
    {"CreateGrindahl512", nullptr, "TGrindahl512", 64, 8},
    {"CreatePanama", nullptr, "TPanama", 32, 32},
    {"CreateRadioGatun32", nullptr, "TRadioGatun32", 32, 12},
    {"CreateRadioGatun64", nullptr, "TRadioGatun64", 32, 24},
};

// Linear search returning the first row with that Id, or nullptr. NameSizesAndRelatedVariants
// dereferences the result for SameAs and DiffersFrom, which EveryFactoryRowHasItsExpectations
// checks are all present.
const TVariant* FindVariant(const std::string& AId)
{
    for (const TVariant& v : kVariants)
        if (AId == v.Id) return &v;
    return nullptr;
}

// A row's own Create function wins. Otherwise the Id is looked up as a factory name, and an
// unknown name gives nullptr rather than an exception.
IHashPtr CreateVariant(const TVariant& AVariant)
{
    if (AVariant.Create) return AVariant.Create();
    const THashFactory::TCreateFunction create = THashFactory::Find(AVariant.Id);
    return create ? create() : nullptr;
}

// Found by googletest through argument-dependent lookup, so failure messages show the row's Id
// instead of a raw pointer value.
void PrintTo(const TVariant* AVariant, std::ostream* AOut) { *AOut << AVariant->Id; }

// Every form of a call with no bytes, most with a null pointer (the data of
// an empty vector): each adds nothing, wherever the message stands.
void ZeroLengthCalls(IHash& AHash)
{
    // An empty vector, whose data pointer may be null; every overload below must accept it without
    // reading or adding anything.
    const TBytes empty;
    AHash.TransformBytes(empty);
    AHash.TransformBytes(empty, 0);
    AHash.TransformBytes(empty, 0, 0);
    AHash.TransformUntyped(nullptr, 0);
    AHash.TransformUntyped(empty.data(), 0);
    AHash.TransformString("", TEncoding::UTF8());
    // An empty stream, passed once without a length and once with an explicit 0.
    TMemoryStream none;
    AHash.TransformStream(&none);
    AHash.TransformStream(&none, 0);
}

// Pointers into the static table, which lives for the whole run, so the parameters never dangle.
std::vector<const TVariant*> AllVariants()
{
    std::vector<const TVariant*> all;
    for (const TVariant& v : kVariants) all.push_back(&v);
    return all;
}

} // namespace

// Every create function without arguments has its row (with the sizes and
// name to check), and every row is a function of the library.
TEST(AlgorithmVariants, EveryFactoryRowHasItsExpectations)
{
    // The factory direction: each registered name must appear as a row Id, so a new create
    // function cannot go untested.
    for (const std::string& name : THashFactory::Names()) {
        EXPECT_NE(FindVariant(name), nullptr) << name << " has no row in kVariants";
    }
    std::set<std::string> ids;
    for (const TVariant& v : kVariants) {
        // insert reports false for an Id already seen, catching duplicate rows that would also
        // clash as test names.
        EXPECT_TRUE(ids.insert(v.Id).second) << v.Id << " twice";
        // This also runs WithKey's key check for the keyed rows, since their Create goes through
        // it.
        EXPECT_NE(CreateVariant(v), nullptr) << v.Id << " is not in the factory";
        for (const char* other : {v.SameAs, v.DiffersFrom})
            if (other) {
                EXPECT_NE(FindVariant(other), nullptr) << v.Id << " names " << other;
            }
    }
}

// Each Create builds a fresh object, so reference digests never share state with the object under
// test.
class AlgorithmProperties : public ::testing::TestWithParam<const TVariant*> {
protected:
    IHashPtr Create() const
    {
        IHashPtr h = CreateVariant(*GetParam());
        // Throwing fails the current test with a clear reason instead of dereferencing a null
        // pointer in every check that follows.
        if (!h) throw std::logic_error("variant not in the factory");
        return h;
    }
    // The reference digest for AData: a new object fed in one ComputeBytes call with the default
    // buffer size.
    std::string Digest(const TBytes& AData) const { return Create()->ComputeBytes(AData)->ToString(); }
    int32_t Block() const { return GetParam()->BlockSize; }
};

TEST_P(AlgorithmProperties, NameSizesAndRelatedVariants)
{
    const TVariant& v = *GetParam();
    auto h = Create();
    EXPECT_EQ(h->GetName(), v.Name);
    EXPECT_EQ(h->GetHashSize(), v.HashSize);
    EXPECT_EQ(h->GetBlockSize(), v.BlockSize);
    // The buffer size a new object must report before anything sets it.
    EXPECT_EQ(h->GetBufferSize(), 65536);
    EXPECT_EQ(static_cast<int32_t>(h->ComputeBytes(Mod251(10))->GetBytes().size()), v.HashSize);
    auto copy = h->Clone();
    EXPECT_EQ(copy->GetName(), v.Name);
    EXPECT_EQ(copy->GetHashSize(), v.HashSize);
    EXPECT_EQ(copy->GetBlockSize(), v.BlockSize);
    // Three lengths: empty, a single byte, and three blocks plus one. For block 64 that is 193
    // bytes, which leaves a partial block for the final step.
    for (const TBytes& msg : {TBytes(), Mod251(1), Mod251(3 * static_cast<size_t>(v.BlockSize) + 1)}) {
        const std::string digest = Digest(msg);
        if (v.SameAs) {
            // Equality is required on every length, the empty message included.
            EXPECT_EQ(digest, CreateVariant(*FindVariant(v.SameAs))->ComputeBytes(msg)->ToString());
        }
        // (MurmurHash64A gives 0 for the empty message whatever its seed.)
        if (v.DiffersFrom && !msg.empty()) {
            IHashPtr plain = CreateVariant(*FindVariant(v.DiffersFrom));
            ASSERT_NE(plain, nullptr);
            EXPECT_NE(digest, plain->ComputeBytes(msg)->ToString()) << "parameters ignored, length " << msg.size();
        }
    }
}

TEST_P(AlgorithmProperties, DigestSizeAndReuse)
{
    auto h = Create();
    const TBytes msg = Mod251(1000);
    // Computing the same message twice on one object must give the same digest, so ComputeBytes
    // may not carry state over.
    auto first = h->ComputeBytes(msg);
    EXPECT_EQ(static_cast<int32_t>(first->GetBytes().size()), h->GetHashSize());
    EXPECT_EQ(h->ComputeBytes(msg)->ToString(), first->ToString());
    // TransformFinal leaves the object ready for the next message.
    h->Initialize();
    h->TransformBytes(msg);
    EXPECT_EQ(h->TransformFinal()->ToString(), first->ToString());
    // A second TransformFinal with no data in between must give the empty-message digest, proving
    // the first one reset the state.
    EXPECT_EQ(h->TransformFinal()->ToString(), Digest({}));
    EXPECT_EQ(h->ComputeUntyped(nullptr, 0)->ToString(), Digest({}));
    EXPECT_EQ(h->ComputeBytes(TBytes())->ToString(), Digest({}));
    // Two 500-byte halves of the 1000-byte message must match the whole.
    h->TransformBytes(msg, 0, 500);
    h->TransformBytes(msg, 500, 500);
    EXPECT_EQ(h->TransformFinal()->ToString(), first->ToString());
    EXPECT_NE(Digest(Mod251(999)), first->ToString());
}

TEST_P(AlgorithmProperties, EverySplitGivesTheSameDigest)
{
    const int32_t block = Block();
    // Three blocks, and a longer message for the byte-wise and small-block ones.
    std::set<int32_t> lengths = {3 * block, std::max(300, 3 * block + 7)};
    auto h = Create();
    for (int32_t length : lengths) {
        const TBytes msg = Mod251(static_cast<size_t>(length));
        const std::string expected = Digest(msg);
        // Every cut from 0 to length inclusive. A 300-byte message thus runs 301 two-part hashes,
        // with zero-length calls between the parts.
        for (int32_t cut = 0; cut <= length; ++cut) {
            h->Initialize();
            h->TransformBytes(msg, 0, cut);
            h->TransformBytes(msg, cut, 0); // a zero-length call in the middle
            ZeroLengthCalls(*h);
            h->TransformBytes(msg, cut, length - cut);
            ASSERT_EQ(h->TransformFinal()->ToString(), expected) << "length " << length << " cut " << cut;
        }
        // Pieces that end on block boundaries and inside blocks, single bytes included.
        std::set<int32_t> pieces = {1, 3, 7, 63, 64, 65, 127, 129};
        // The positive filter drops block - 1 when the block is 1. The set removes sizes that
        // coincide with the fixed list.
        for (int32_t p : {block - 1, block, block + 1, 2 * block - 1, 2 * block + 1})
            if (p > 0) pieces.insert(p);
        for (int32_t piece : pieces) {
            h->Initialize();
            // The last piece is shortened to what remains. For length 300 and piece 64 the pieces
            // are four of 64 and one of 44.
            for (int32_t at = 0; at < length; at += piece) h->TransformBytes(msg, at, std::min(piece, length - at));
            ASSERT_EQ(h->TransformFinal()->ToString(), expected) << "length " << length << " piece " << piece;
        }
        // Random splits with empty pieces between them, through every form.
        std::mt19937 rng(static_cast<uint32_t>(length));
        for (int turn = 0; turn < 20; ++turn) {
            h->Initialize();
            h->TransformBytes(TBytes());
            h->TransformUntyped(nullptr, 0);
            for (int32_t at = 0; at < length;) {
                // Piece sizes run from 0 to 2 * block + 2, capped by what remains, so empty and
                // multi-block pieces both occur.
                const int32_t n = std::min<int32_t>(length - at, static_cast<int32_t>(rng() % (2 * block + 3)));
                // Each piece goes through one of three input forms: an offset into the vector, a
                // raw pointer, or a fresh copy of just those bytes.
                switch (rng() % 3) {
                case 0:
                    h->TransformBytes(msg, at, n);
                    break;
                case 1:
                    h->TransformUntyped(msg.data() + at, n);
                    break;
                default:
                    h->TransformBytes(TBytes(msg.begin() + at, msg.begin() + at + n));
                    break;
                }
                at += n;
                if (rng() % 4 == 0) h->TransformBytes(msg, at, 0);
                if (rng() % 8 == 0) ZeroLengthCalls(*h);
            }
            h->TransformBytes(msg, length); // the two-argument form at the end: nothing
            ASSERT_EQ(h->TransformFinal()->ToString(), expected) << "length " << length << " turn " << turn;
        }
    }
}

TEST_P(AlgorithmProperties, MisalignedInput)
{
    // At least 1000 bytes beyond three blocks; for block 64 that is 1192.
    const size_t length = 3 * static_cast<size_t>(Block()) + 1000;
    const TBytes msg = Mod251(length);
    const std::string expected = Digest(msg);
    auto h = Create();
    // The message is placed 1 to 7 bytes after the start of its buffer. This checks that
    // word-sized loads in the algorithm do not assume any alignment.
    for (size_t shift = 1; shift < 8; ++shift) {
        TBytes shifted(length + shift);
        std::copy(msg.begin(), msg.end(), shifted.begin() + static_cast<std::ptrdiff_t>(shift));
        h->Initialize();
        h->TransformBytes(shifted, static_cast<int32_t>(shift), static_cast<int32_t>(length));
        EXPECT_EQ(h->TransformFinal()->ToString(), expected) << "shift " << shift;
        // The same offset reached through a raw pointer instead of a vector and an index.
        EXPECT_EQ(h->ComputeUntyped(shifted.data() + shift, static_cast<int64_t>(length))->ToString(), expected)
            << "shift " << shift;
        // Whole blocks from a misaligned address after a misaligned tail.
        h->Initialize();
        // One byte first leaves a partial buffer, so the rest arrives misaligned both in memory
        // and relative to the block.
        h->TransformBytes(shifted, static_cast<int32_t>(shift), 1);
        h->TransformBytes(shifted, static_cast<int32_t>(shift) + 1, static_cast<int32_t>(length) - 1);
        EXPECT_EQ(h->TransformFinal()->ToString(), expected) << "shift " << shift << " after one byte";
    }
}

TEST_P(AlgorithmProperties, CloneMidMessageIsIndependent)
{
    const int32_t block = Block();
    const int32_t length = 3 * block + 777;
    const TBytes msg = Mod251(static_cast<size_t>(length));
    const std::string expected = Digest(msg);
    // Clone points at zero, inside the first block, and on either side of block boundaries. For
    // block 1 several values coincide and the set keeps each once.
    std::set<int32_t> points = {0, 5, 70, 200, block - 1, block, block + 1, 2 * block + 3};
    for (int32_t at : points) {
        if (at < 0 || at > length) continue;
        // The copy goes on with another ending than its source.
        TBytes other(msg.begin(), msg.begin() + at);
        // The copy's ending is 50 to 56 bytes long depending on the clone point. At 70, for
        // example, it is 50 bytes, so the two objects end differently.
        const TBytes tail = Mod251(50 + static_cast<size_t>(at % 7));
        other.insert(other.end(), tail.begin(), tail.end());
        const std::string expectedOther = Digest(other);
        // Both finishing orders, so neither object's final step can alter the other's state.
        for (bool sourceFirst : {true, false}) {
            auto h = Create();
            // A non-default size, so the check below shows that Clone carries it over.
            h->SetBufferSize(4096);
            h->Initialize();
            h->TransformBytes(msg, 0, at);
            auto copy = h->Clone();
            EXPECT_NE(copy.get(), h.get());
            EXPECT_EQ(copy->GetBufferSize(), 4096);
            EXPECT_EQ(copy->GetName(), h->GetName());
            const auto finishSource = [&] {
                h->TransformBytes(msg, at, length - at);
                EXPECT_EQ(h->TransformFinal()->ToString(), expected) << "source, clone at " << at;
            };
            const auto finishCopy = [&] {
                copy->TransformBytes(tail);
                EXPECT_EQ(copy->TransformFinal()->ToString(), expectedOther) << "clone at " << at;
            };
            if (sourceFirst) {
                finishSource();
                finishCopy();
            } else {
                finishCopy();
                finishSource();
            }
            // Both are ready for a new message afterwards, each on its own.
            EXPECT_EQ(copy->ComputeBytes(msg)->ToString(), expected);
            // The source was finalised inside finishSource; finalising again with no data must
            // give the empty-message digest.
            EXPECT_EQ(h->TransformFinal()->ToString(), Digest({}));
        }
    }
}

TEST_P(AlgorithmProperties, ComputeFileEqualsComputeBytesAroundTheBufferSize)
{
    // Files are written into a temporary folder, one per size.
    TTempDir dir;
    auto h = Create();
    // Sizes straddle both the default and a small buffer. With 1000 they are 0, 1, 999, 1000, 1001
    // and 2000, covering empty, partial, exact and multi-read files.
    for (int32_t buffer : {65536, 1000}) {
        h->SetBufferSize(buffer);
        const size_t b = static_cast<size_t>(buffer);
        for (size_t size : {size_t{0}, size_t{1}, b - 1, b, b + 1, 2 * b}) {
            const TBytes msg = Mod251(size);
            const std::string path = dir.File(std::to_string(size) + ".bin", msg);
            // With -1 as length the whole file is expected, hashed with the buffer size just set
            // on this object.
            EXPECT_EQ(h->ComputeFile(path, 0, -1)->ToString(), h->ComputeBytes(msg)->ToString())
                << "buffer " << buffer << " size " << size;
            // An explicit length equal to the file size must match the reference digest, which was
            // made with the default buffer size.
            EXPECT_EQ(h->ComputeFile(path, 0, static_cast<int64_t>(size))->ToString(), Digest(msg))
                << "buffer " << buffer << " size " << size << " with its length";
        }
    }
}

TEST_P(AlgorithmProperties, AllInputRoadsAgree)
{
    // A size that is no multiple of the 7777-byte buffer set below: 25 full reads and a final 5578
    // bytes.
    const TBytes msg = Mod251(200003);
    const std::string expected = Digest(msg);
    auto h = Create();
    h->SetBufferSize(7777);
    EXPECT_EQ(h->ComputeUntyped(msg.data(), static_cast<int64_t>(msg.size()))->ToString(), expected);

    TMemoryStream mem;
    mem.Write(msg.data(), static_cast<int64_t>(msg.size()));
    // Rewinds to the start, so ComputeStream reads the bytes just written rather than beginning
    // after them.
    mem.Seek(0);
    EXPECT_EQ(h->ComputeStream(&mem)->ToString(), expected);

    std::istringstream in(std::string(msg.begin(), msg.end()));
    EXPECT_EQ(h->ComputeStream(in)->ToString(), expected);

    TTempDir dir;
    const std::string path = dir.File("m.bin", msg);
    EXPECT_EQ(h->ComputeFile(path, 0, -1)->ToString(), expected);
    // Offset 3 with length 1000 must hash exactly bytes 3 to 1002.
    EXPECT_EQ(h->ComputeFile(path, 3, 1000)->ToString(), Digest(TBytes(msg.begin() + 3, msg.begin() + 1003)));
    EXPECT_EQ(h->ComputeString("abc", TEncoding::UTF8())->ToString(), Digest(Bytes("abc")));
}

// Two factory calls must give separate objects. Data given to one must not show in the other's
// empty digest.
TEST_P(AlgorithmProperties, FactoryCallsAreIndependent)
{
    auto a = Create();
    auto b = Create();
    EXPECT_NE(a.get(), b.get());
    a->Initialize();
    b->Initialize();
    a->TransformBytes(Mod251(100));
    EXPECT_EQ(b->TransformFinal()->ToString(), Digest({}));
}

// Each Id becomes its test's name. Ids must therefore stay unique and consist only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Factory, AlgorithmProperties, ::testing::ValuesIn(AllVariants()),
                         [](const auto& AInfo) { return std::string(AInfo.param->Id); });
