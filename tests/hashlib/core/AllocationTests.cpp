// Allocations on the roads a digest takes: at most one per digest (its
// result object), none while bytes are absorbed. The global operator new of
// this test program is replaced by one that counts, while a scope asks it
// to, the allocations of its own thread.
#include "core/HlpIHash.h"
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

using namespace HashLib;
using namespace testutil;

namespace {

thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* CountedAllocate(size_t ASize)
{
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(ASize ? ASize : 1)) return p;
    throw std::bad_alloc();
}

/// Counts the allocations of this thread while it lives.
class TAllocationCount {
public:
    TAllocationCount()
    {
        tAllocations = 0;
        tCounting = true;
    }
    ~TAllocationCount() { tCounting = false; }
    long Count() const { return tAllocations; }
};

} // namespace

void* operator new(size_t ASize) { return CountedAllocate(ASize); }
void* operator new[](size_t ASize) { return CountedAllocate(ASize); }
void operator delete(void* APointer) noexcept { std::free(APointer); }
void operator delete[](void* APointer) noexcept { std::free(APointer); }
void operator delete(void* APointer, size_t) noexcept { std::free(APointer); }
void operator delete[](void* APointer, size_t) noexcept { std::free(APointer); }

namespace {

// The block lengths of the library's algorithms and the bytes around them.
const size_t kLengths[] = {0, 1, 3, 55, 56, 63, 64, 65, 111, 112, 127, 128, 129, 1000, 4096, 100003};

class AllocationsPerDigest : public ::testing::TestWithParam<std::string> {
protected:
    IHashPtr Create() const { return THashFactory::Find(GetParam())(); }
    // Only the whole-message algorithms gather their input in memory, by
    // design; everything else absorbs bytes without allocating.
    bool Gathers(const IHashPtr& AHash) const
    {
        return dynamic_cast<const IMultipleTransformNonBlock*>(AHash.get()) != nullptr;
    }
};

} // namespace

TEST(Allocations, TheCounterCounts)
{
    TAllocationCount count;
    auto p = std::make_unique<int>(5);
    auto q = std::make_unique<char[]>(100);
    EXPECT_EQ(count.Count(), 2);
}

TEST_P(AllocationsPerDigest, ComputeBytesAndTransformFinalMakeAtMostOne)
{
    auto hash = Create();
    // What an object builds once, at its first Initialize, is not per digest.
    hash->ComputeBytes({});
    for (size_t length : kLengths) {
        const TBytes data = Mod251(length);
        {
            TAllocationCount count;
            IHashResultPtr result = hash->ComputeBytes(data);
            EXPECT_LE(count.Count(), 1) << "ComputeBytes of " << length << " bytes";
        }
        // A memory range is absorbed like any input: gathered, by the
        // algorithms that gather.
        if (Gathers(hash)) continue;
        {
            TAllocationCount count;
            IHashResultPtr result = hash->ComputeUntyped(data.data(), static_cast<int64_t>(data.size()));
            EXPECT_LE(count.Count(), 1) << "ComputeUntyped of " << length << " bytes";
        }
        hash->Initialize();
        // Pieces of every size up to a few blocks, at every offset.
        size_t at = 0;
        for (size_t piece = 0; at < data.size(); piece = (piece + 7) % 300) {
            const size_t n = std::min(piece, data.size() - at);
            TAllocationCount count;
            hash->TransformBytes(data, static_cast<int32_t>(at), static_cast<int32_t>(n));
            ASSERT_EQ(count.Count(), 0) << n << " bytes at " << at << " of " << length;
            at += n;
        }
        {
            TAllocationCount count;
            hash->TransformBytes(data);
            hash->TransformUntyped(data.data(), static_cast<int64_t>(data.size()));
            EXPECT_EQ(count.Count(), 0) << "whole array and memory range of " << length << " bytes";
        }
        TAllocationCount count;
        IHashResultPtr result = hash->TransformFinal();
        EXPECT_LE(count.Count(), 1) << "TransformFinal after " << length << " bytes";
    }
}

// Result blocks are kept per thread for reuse: results made on one thread,
// released on another, outliving the thread that made them or released
// while their block is kept elsewhere, keep their own digests.
TEST(Allocations, ResultsCrossAndOutliveTheirThreads)
{
    const std::string expected = THashFactory::CreateSHA2_256()->ComputeBytes(Mod251(100))->ToString();
    std::vector<IHashResultPtr> made;
    std::thread maker([&made] {
        auto hash = THashFactory::CreateSHA2_256();
        for (int i = 0; i < 50; ++i) made.push_back(hash->ComputeBytes(Mod251(100)));
        // Released here, kept for this thread's next results, which never come.
        for (int i = 0; i < 20; ++i) hash->ComputeBytes(Mod251(7));
    });
    maker.join();
    std::vector<std::thread> releasers;
    for (int t = 0; t < 4; ++t) {
        std::vector<IHashResultPtr> share(made.begin() + t * 10, made.begin() + t * 10 + 10);
        releasers.emplace_back([share = std::move(share), &expected]() mutable {
            auto hash = THashFactory::CreateFNV64();
            auto check = THashFactory::CreateFNV64();
            for (size_t i = 0; i < 30; ++i) {
                auto own = hash->ComputeBytes(Mod251(i));
                EXPECT_EQ(own->ToString(), check->ComputeBytes(Mod251(i))->ToString());
                if (!share.empty()) {
                    EXPECT_EQ(share.back()->ToString(), expected);
                    share.pop_back();
                }
            }
        });
    }
    for (auto& t : releasers) t.join();
    for (size_t i = 40; i < made.size(); ++i) EXPECT_EQ(made[i]->ToString(), expected);
}

INSTANTIATE_TEST_SUITE_P(Factory, AllocationsPerDigest, ::testing::ValuesIn(THashFactory::Names()),
                         [](const auto& AInfo) { return AInfo.param; });
