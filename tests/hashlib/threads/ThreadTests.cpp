// The library from several threads at once: the first objects of every
// table-driven class made concurrently, the start-up flag polled while
// another thread starts the library, and results released on other threads
// than their own. Built once more with ThreadSanitizer (QUILLSUM_TSAN), so
// that a data race fails these tests. The first-use tests run in a process
// of their own, in which nothing of the library has run yet.
#include "core/HlpHashLibStartup.h"
#include "factory/HlpHashFactory.h"
#include "permutation/HlpWhirlPool.h"
#include "TableAnswers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace HashLib;
using namespace testutil;

namespace {

bool NothingBuiltYet()
{
    if (THashLibStartup::IsInitialized()) return false;
    for (int i = 0; i < THashLibStartup::kTableStepCount; ++i)
        if (THashLibStartup::StepReport(static_cast<THashLibStartup::TTableStep>(i)).Runs != 0) return false;
    return true;
}

// Threads that wait until all of them are there, then start at once.
class TStartLine {
public:
    explicit TStartLine(int ACount) : Waiting(ACount) {}
    void Arrive()
    {
        Waiting.fetch_sub(1);
        while (Waiting.load() > 0) std::this_thread::yield();
    }

private:
    std::atomic<int> Waiting;
};

} // namespace

// Two threads per table-driven variant make its first object at the same
// moment and hash with it; every step is built once.
TEST(ThreadsDeathTest, FirstObjectsMadeAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!NothingBuiltYet()) std::exit(2);
            constexpr int kPerVariant = 2;
            TStartLine start(static_cast<int>(std::size(kTableAnswers)) * kPerVariant);
            std::atomic<int> wrong{0};
            std::vector<std::thread> threads;
            for (const TTableAnswer& a : kTableAnswers)
                for (int i = 0; i < kPerVariant; ++i)
                    threads.emplace_back([&a, &start, &wrong] {
                        start.Arrive();
                        IHashPtr hash = a.Create();
                        if (DigestOf(*hash, a.Message) != a.Digest) wrong.fetch_add(1);
                    });
            for (std::thread& t : threads) t.join();
            for (int i = 0; i < THashLibStartup::kTableStepCount; ++i)
                if (THashLibStartup::StepReport(static_cast<THashLibStartup::TTableStep>(i)).Runs != 1) std::exit(3);
            std::exit(wrong.load() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// One thread polls the start-up flag while another makes the first
// Whirlpool; once the flag is set, the poller hashes with the tables the
// start-up built.
TEST(ThreadsDeathTest, StartupFlagPolledWhileTheLibraryStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!NothingBuiltYet()) std::exit(2);
            TStartLine start(2);
            bool right = false;
            std::thread poller([&] {
                start.Arrive();
                while (!THashLibStartup::IsInitialized()) std::this_thread::yield();
                TWhirlPool own;
                right = DigestOf(own, "abc") == kTableAnswers[2].Digest && TWhirlPool::Table(0)[0] != 0;
            });
            std::thread maker([&] {
                start.Arrive();
                TWhirlPool first;
            });
            maker.join();
            poller.join();
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Results made on one thread are read and released on others, the first
// ones while their maker still runs, the rest after it ended; each keeps its
// digest, and the releasing threads' own results are right beside them.
TEST(Threads, ResultsReleasedOnOtherThreadsAndAfterTheirThreadEnded)
{
    const TTableAnswer& answer = kTableAnswers[5]; // GOST R 34.11-94
    std::vector<IHashResultPtr> early, late;
    std::atomic<bool> made{false}, released{false};
    std::thread maker([&] {
        IHashPtr hash = answer.Create();
        for (int i = 0; i < 20; ++i) early.push_back(hash->ComputeString(answer.Message, TEncoding::UTF8()));
        for (int i = 0; i < 20; ++i) late.push_back(hash->ComputeString(answer.Message, TEncoding::UTF8()));
        made.store(true);
        // Its own results come and go meanwhile.
        while (!released.load()) EXPECT_EQ(hash->ComputeString(answer.Message, TEncoding::UTF8())->ToString(), answer.Digest);
    });
    while (!made.load()) std::this_thread::yield();
    std::vector<std::thread> releasers;
    for (int t = 0; t < 4; ++t) {
        std::vector<IHashResultPtr> share(early.begin() + 5 * t, early.begin() + 5 * t + 5);
        releasers.emplace_back([share = std::move(share), &answer]() mutable {
            IHashPtr own = THashFactory::CreateFNV64();
            IHashPtr check = THashFactory::CreateFNV64();
            for (int i = 0; i < 20; ++i) {
                const TBytes msg(static_cast<size_t>(i), static_cast<uint8_t>(i));
                IHashResultPtr mine = own->ComputeBytes(msg);
                EXPECT_EQ(mine->ToString(), check->ComputeBytes(msg)->ToString());
                if (!share.empty()) {
                    EXPECT_EQ(share.back()->ToString(), answer.Digest);
                    share.pop_back();
                }
            }
        });
    }
    early.clear();
    for (std::thread& t : releasers) t.join();
    released.store(true);
    maker.join();
    // The maker is gone; its last results are read and released here.
    for (const IHashResultPtr& r : late) EXPECT_EQ(r->ToString(), answer.Digest);
    late.clear();
}
