// RadioGatun[32] and RadioGatun[64]: the designers' test vectors, among
// them the lengths around the block boundary (11, 12, 13 bytes for the
// 12-byte block; 23, 24 for the 24-byte block), each also fed in random
// pieces.
#include "factory/HlpHashFactory.h"
#include "BlockHashChecks.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <random>

using namespace HashLib;
using namespace testutil;

namespace {

// Several hundred bytes: many 12- and 24-byte blocks, with a partial block at the end.
const std::string kNist =
    "In response to the SHA-1 vulnerability that was announced in Feb. 2005, NIST held a Cryptographic Hash "
    "Workshop on Oct. 31-Nov. 1, 2005 to solicit public input on its cryptographic hash function policy and "
    "standards. NIST continues to recommend a transition from SHA-1 to the larger approved hash functions "
    "(SHA-224, SHA-256, SHA-384, and SHA-512). In response to the workshop, NIST has also decided that it would "
    "be prudent in the long-term to develop an additional hash function through a public competition, similar "
    "to the development process for the block cipher in the Advanced Encryption Standard (AES).";

// Each vector names its own factory, so one table holds both widths.
struct TVector {
    IHashPtr (*Create)();
    std::string Text;
    size_t Repeat; // the message is Text this many times
    const char* Digest;
};

// The designers' RadioGatun test vectors (Bertoni, Daemen, Peeters, Van
// Assche), as reproduced in sphlib's tests.
const TVector kVectors[] = {
    {&THashFactory::CreateRadioGatun32, "", 1, "f30028b54afab6b3e55355d277711109a19beda7091067e9a492fb5ed9f20117"},
    {&THashFactory::CreateRadioGatun32, "0", 1, "af0d3f51b98e90eeebae86dd0b304a4003ac5f755fa2cac2b6866a0a91c5c752"},
    {&THashFactory::CreateRadioGatun32, "1", 1, "896c580ef77a68c36b040dcd5a650c09b8b5d915ece298ad0210a21ed5811c95"},
    {&THashFactory::CreateRadioGatun32, "9", 1, "d4d08f6612f8eb58a855b2f5aabfc504e2972ba829da94edd960193d18bad8d1"},
    {&THashFactory::CreateRadioGatun32, "12", 1, "a7fdb34fd5d85d564a62c0b1b1b60cfa3d7a0c778231c95cdcd9bd293cca16c6"},
    {&THashFactory::CreateRadioGatun32, "1234", 1, "9ebdd24f469993796c4aac6a821735a65a3cdef8a359944ce71f34e7a08e1182"},
    {&THashFactory::CreateRadioGatun32, "12345678901", 1,
     "5fc6c16c29cdd2ef78ee4f3c864c1942a052c110fd5a9711fe9bcf953a2d2d5b"},
    {&THashFactory::CreateRadioGatun32, "123456789012", 1,
     "15eda58156ca398af49cbe9c9e62bf036a66b303acb0043fb57ecadf9e9c8eda"},
    {&THashFactory::CreateRadioGatun32, "1234567890123", 1,
     "99f13e01dbf89e6bbf60c87e99f4f18c851d3385d9b5a1678c705e8f31f70b84"},
    {&THashFactory::CreateRadioGatun32, "12345678901234567890123", 1,
     "4cae588c3f3c08df85564379332309ea5f73a51405cd4408c9dbfff1615ef297"},
    {&THashFactory::CreateRadioGatun32, "123456789012345678901234", 1,
     "4884daccbda87f1e02814152f0224dab291b49ffd86516a30ea6c9d546730ecf"},
    {&THashFactory::CreateRadioGatun32, "SECOND CRYPTOGRAPHIC HASH WORKSHOP", 1,
     "5dd047238dd574b45621dfedafadd6bcb4594b6e0551e78ca2b62bcbd975d429"},
    {&THashFactory::CreateRadioGatun32, "August 24-25, 2006", 1,
     "277c1598e324185706f8f3ea72b7dc8fbe361ea02dbb0a35afc7f0e088acf2f5"},
    {&THashFactory::CreateRadioGatun32, "Santa Barbara, California", 1,
     "041666388ef9655d48996a66dada1193d6646012a7b25a24fb10e6075cf0fc54"},
    {&THashFactory::CreateRadioGatun32, "Hello, world", 1,
     "d91bbd22be5d01f091f26a16704cda0e165588e025d9ba6619c5b01550756349"},
    {&THashFactory::CreateRadioGatun32, kNist, 1, "4311d3cdc46efe38fdb5c3023a160c3069b26a2af0ce0ccaaffa3f3c61629ad6"},
    {&THashFactory::CreateRadioGatun32, "1234567890", 200,
     "849e6159d45ac1e99bc0d613d71c9e2da639580ccfdc8013ee81d4e32aad9c25"},

    {&THashFactory::CreateRadioGatun64, "", 1, "64a9a7fa139905b57bdab35d33aa216370d5eae13e77bfcdd85513408311a584"},
    {&THashFactory::CreateRadioGatun64, "0", 1, "5db6b188afef88ad8d2e426105acffcd42ee439cc26275d11f87b530de94d066"},
    {&THashFactory::CreateRadioGatun64, "1", 1, "3a3d7a7b79d1ec5a4db4dc032b685574f7ca7517105f1634b61a34aa2575fcd3"},
    {&THashFactory::CreateRadioGatun64, "9", 1, "e2f59b35cb58efe2200d9544a0ba5fc0659f6019d3edd4e94a1bb0363166afd9"},
    {&THashFactory::CreateRadioGatun64, "12", 1, "ba12168f91f5c124f8ae3908815dc7f3fbf6bcf6e3c66bb8507b16b9b269541e"},
    {&THashFactory::CreateRadioGatun64, "1234", 1, "733e2b49a53fb166b6f3bd341919578b8c931880f8b8bd7c0fbbee1a538e7307"},
    {&THashFactory::CreateRadioGatun64, "12345678901234567890123", 1,
     "540d61172733ef9a691c487e3739b49df4406861d0f0aa8c373a56d5a81cbac9"},
    {&THashFactory::CreateRadioGatun64, "123456789012345678901234", 1,
     "ee7a689b4548fa98d83ab6b71432d4327ac172e3ad1302b0d5235d675b8d4952"},
    {&THashFactory::CreateRadioGatun64, "SECOND CRYPTOGRAPHIC HASH WORKSHOP", 1,
     "4b9a38e4a968a2096f70a896dcad202bc1d2d29b4470227f739bea973233b43f"},
    {&THashFactory::CreateRadioGatun64, "August 24-25, 2006", 1,
     "0950df1b217d3079caf7d2f5a7f91d3febf1a41c4887297b828e36feb1998534"},
    {&THashFactory::CreateRadioGatun64, "Santa Barbara, California", 1,
     "0d08daf2354fa95aaa5b6a50f514384ecdd35940252e0631002e600e13cd285f"},
    {&THashFactory::CreateRadioGatun64, kNist, 1, "2c9ec1efc5d2feeffc2817cd571f394328111db8068fc79e2fb84a42416bf5d3"},
    {&THashFactory::CreateRadioGatun64, "1234567890", 200,
     "5b62f66dbf00028a2360e80d7d1af240c8342c38c8f1674bf7e720ad6fc9ec55"},
};

} // namespace

TEST(RadioGatun, DesignersVectors)
{
    // A fixed seed makes the random splits repeat from run to run.
    std::mt19937 rng(2006);
    for (const TVector& v : kVectors) {
        TBytes msg;
        // Repeated text builds the long messages: "1234567890" x 200 is 2000 bytes.
        for (size_t i = 0; i < v.Repeat; ++i) msg.insert(msg.end(), v.Text.begin(), v.Text.end());
        auto h = v.Create();
        // The text in the label is cut to 24 characters so that kNist stays readable in failure
        // output.
        const std::string label = h->GetName() + " \"" + v.Text.substr(0, 24) + "\" x " + std::to_string(v.Repeat);
        EXPECT_EQ(Lower(h->ComputeBytes(msg)->ToString()), v.Digest) << label;
        // Three different splits per vector, since rng moves on with each call.
        for (int turn = 0; turn < 3; ++turn)
            EXPECT_EQ(DigestInRandomPieces(*h, msg, 0, msg.size(), rng), v.Digest) << label << " in pieces";
    }
}

TEST(RadioGatun, CloneInTheMiddleOfAMessage)
{
    // Every phase of the belt's ring: the clone must carry the whole belt,
    // and feeding and finishing it (which clears its belt) must leave the
    // source's alone.
    const TBytes msg = RandomBytes(1000, 13);
    for (auto create : {&THashFactory::CreateRadioGatun32, &THashFactory::CreateRadioGatun64}) {
        // The expected value is the one-shot digest of the same implementation, so this test
        // checks only that cloning agrees; DesignersVectors checks that the digest is correct.
        const std::string expected = Lower(create()->ComputeBytes(msg)->ToString());
        // The block size is 12 for RadioGatun[32] and 24 for RadioGatun[64].
        const int32_t block = create()->GetBlockSize();
        for (int32_t blocks = 0; blocks < 14; ++blocks) {
            // The cut covers 0 to 13 whole blocks plus 0 to 4 spare bytes. For example, 7 blocks
            // of 12 give 84 + 2 = 86. The largest cut, 13 x 24 + 3 = 315, stays below 1000.
            const int32_t cut = blocks * block + blocks % 5;
            auto source = create();
            source->Initialize();
            source->TransformBytes(msg, 0, cut);
            // The clone is taken while up to 4 bytes of a partial block may still be buffered.
            auto copy = source->Clone();
            // The copy is fed and finished first. The source is finished afterwards, so its digest
            // shows whether finishing the copy changed the source's belt.
            copy->TransformBytes(msg, cut, 1000 - cut);
            EXPECT_EQ(Lower(copy->TransformFinal()->ToString()), expected) << copy->GetName() << " cut " << cut;
            source->TransformBytes(msg, cut, 1000 - cut);
            EXPECT_EQ(Lower(source->TransformFinal()->ToString()), expected) << source->GetName() << " cut " << cut;
        }
    }
}

TEST(RadioGatun, NamesSizesAndKinds)
{
    // Both widths give 32-byte digests. The blocks are 12 and 24 bytes.
    ExpectCryptoBlockHash(THashFactory::CreateRadioGatun32(), "TRadioGatun32", 32, 12);
    ExpectCryptoBlockHash(THashFactory::CreateRadioGatun64(), "TRadioGatun64", 32, 24);
}
