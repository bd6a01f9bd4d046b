// A program whose namespace-scope initialiser starts a thread that makes the
// first Whirlpool, and so starts the library, while the main thread goes on
// with the static initialisers of the other units, the library's table
// registrations among them (this file comes first in the link). Under
// ThreadSanitizer a race between the two fails the test.
#include "core/HlpHashLibStartup.h"
#include "permutation/HlpWhirlPool.h"
#include "TableAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace HashLib;
using namespace testutil;

namespace {

std::string gEarlyDigest;

// Joined at exit too: listing the tests ends the program without running one.
struct TEarlyThread {
    std::thread Thread;
    ~TEarlyThread()
    {
        if (Thread.joinable()) Thread.join();
    }
} gEarly{std::thread([] {
    TWhirlPool first;
    gEarlyDigest = DigestOf(first, "abc");
})};

} // namespace

TEST(EarlyThread, StartsTheLibraryWhileTheUnitsRegister)
{
    gEarly.Thread.join();
    EXPECT_EQ(gEarlyDigest, kTableAnswers[2].Digest);
    // Made on the main thread now; each table step still built once.
    for (const TTableAnswer& a : kTableAnswers) EXPECT_EQ(DigestOf(*a.Create(), a.Message), a.Digest) << a.Name;
    for (int i = 0; i < THashLibStartup::kTableStepCount; ++i)
        EXPECT_EQ(THashLibStartup::StepReport(static_cast<THashLibStartup::TTableStep>(i)).Runs, 1) << "step " << i;
    EXPECT_TRUE(THashLibStartup::IsInitialized());
}
