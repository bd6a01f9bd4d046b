// The same checks for every algorithm the factory creates: adding a factory
// row is all it takes for a new algorithm to get them.
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace HashLib;

using namespace testutil;

class AlgorithmProperties : public ::testing::TestWithParam<std::string> {
protected:
    IHashPtr Create() const { return THashFactory::Find(GetParam())(); }
    std::string Digest(const TBytes& AData) const { return Create()->ComputeBytes(AData)->ToString(); }
};

TEST_P(AlgorithmProperties, DigestSizeAndReuse)
{
    auto h = Create();
    const TBytes msg = Mod251(1000);
    auto first = h->ComputeBytes(msg);
    EXPECT_EQ(static_cast<int32_t>(first->GetBytes().size()), h->GetHashSize());
    EXPECT_EQ(h->ComputeBytes(msg)->ToString(), first->ToString());
    // TransformFinal leaves the object ready for the next message.
    h->Initialize();
    h->TransformBytes(msg);
    EXPECT_EQ(h->TransformFinal()->ToString(), first->ToString());
    EXPECT_EQ(h->TransformFinal()->ToString(), Digest({}));
    EXPECT_NE(Digest(Mod251(999)), first->ToString());
}

TEST_P(AlgorithmProperties, EverySplitGivesTheSameDigest)
{
    const TBytes msg = Mod251(300);
    const std::string expected = Digest(msg);
    auto h = Create();
    for (int32_t cut = 0; cut <= 300; ++cut) {
        h->Initialize();
        h->TransformBytes(msg, 0, cut);
        h->TransformBytes(msg, cut, 0); // a zero-length call in the middle
        h->TransformBytes(msg, cut, 300 - cut);
        ASSERT_EQ(h->TransformFinal()->ToString(), expected) << "cut " << cut;
    }
    for (int32_t piece : {1, 3, 7, 63, 64, 65, 127, 129}) {
        h->Initialize();
        for (int32_t at = 0; at < 300; at += piece) h->TransformBytes(msg, at, std::min(piece, 300 - at));
        ASSERT_EQ(h->TransformFinal()->ToString(), expected) << "piece " << piece;
    }
}

TEST_P(AlgorithmProperties, MisalignedInput)
{
    const TBytes msg = Mod251(1000);
    TBytes shifted(1003);
    std::copy(msg.begin(), msg.end(), shifted.begin() + 3);
    auto h = Create();
    h->Initialize();
    h->TransformBytes(shifted, 3, 1000);
    EXPECT_EQ(h->TransformFinal()->ToString(), Digest(msg));
}

TEST_P(AlgorithmProperties, CloneMidMessageIsIndependent)
{
    const TBytes msg = Mod251(777);
    const std::string expected = Digest(msg);
    for (int32_t at : {0, 5, 70, 200}) {
        auto h = Create();
        h->SetBufferSize(4096);
        h->Initialize();
        h->TransformBytes(msg, 0, at);
        auto copy = h->Clone();
        EXPECT_EQ(copy->GetBufferSize(), 4096);
        EXPECT_EQ(copy->GetName(), h->GetName());
        h->TransformBytes(Mod251(50)); // the source goes astray
        copy->TransformBytes(msg, at, 777 - at);
        EXPECT_EQ(copy->TransformFinal()->ToString(), expected) << "clone at " << at;
    }
}

TEST_P(AlgorithmProperties, AllInputRoadsAgree)
{
    const TBytes msg = Mod251(200003);
    const std::string expected = Digest(msg);
    auto h = Create();
    h->SetBufferSize(7777);
    EXPECT_EQ(h->ComputeUntyped(msg.data(), static_cast<int64_t>(msg.size()))->ToString(), expected);

    TMemoryStream mem;
    mem.Write(msg.data(), static_cast<int64_t>(msg.size()));
    mem.Seek(0);
    EXPECT_EQ(h->ComputeStream(&mem)->ToString(), expected);

    std::istringstream in(std::string(msg.begin(), msg.end()));
    EXPECT_EQ(h->ComputeStream(in)->ToString(), expected);

    TTempDir dir;
    const std::string path = dir.File("m.bin", msg);
    EXPECT_EQ(h->ComputeFile(path, 0, -1)->ToString(), expected);
    EXPECT_EQ(h->ComputeFile(path, 3, 1000)->ToString(), Digest(TBytes(msg.begin() + 3, msg.begin() + 1003)));
    EXPECT_EQ(h->ComputeString("abc", TEncoding::UTF8())->ToString(), Digest(Bytes("abc")));
}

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

INSTANTIATE_TEST_SUITE_P(Factory, AlgorithmProperties, ::testing::ValuesIn(THashFactory::Names()),
                         [](const auto& AInfo) { return AInfo.param; });
