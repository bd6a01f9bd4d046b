// The tables of Whirlpool, Snefru, GOST R 34.11-94 and GOST R 34.11-2012 are
// built by the library's start-up, once and in that order, and every
// constructor starts the library so that no object runs on unbuilt tables.
// (tests/startup has objects made before the units registered their steps.)
#include "core/HlpHashLibStartup.h"
#include "permutation/HlpGOST3411_2012.h"
#include "permutation/HlpGost.h"
#include "permutation/HlpSnefru.h"
#include "permutation/HlpWhirlPool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace HashLib;
using TStep = THashLibStartup::TTableStep;

namespace {

struct TUnit {
    const char* Name;
    TStep Step;
    std::function<void()> Construct;
    /// An entry that is zero before the tables are built and not after.
    std::function<bool()> Built;
};

const TUnit kUnits[] = {
    {"Whirlpool", TStep::WhirlPool, [] { TWhirlPool h; }, [] { return TWhirlPool::Table(0)[0] != 0; }},
    {"Snefru", TStep::Snefru, [] { TSnefru h(8, 16); }, [] { return TSnefru::SBox(0)[0] != 0; }},
    {"GOST R 34.11-94", TStep::Gost, [] { TGost h; }, [] { return TGost::SubstTable(0)[1] != 0; }},
    {"GOST R 34.11-2012 256", TStep::GOST3411_2012, [] { TGOST3411_2012_256 h; },
     [] { return TGOST3411_2012::LPSTable(0)[0] != 0; }},
    {"GOST R 34.11-2012 512", TStep::GOST3411_2012, [] { TGOST3411_2012_512 h; },
     [] { return TGOST3411_2012::RoundConstant(0)[0] != 0; }},
};

} // namespace

TEST(StartupTables, BuiltOnceInOrder)
{
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (const TUnit& unit : kUnits) unit.Construct();
        THashLibStartup::Initialize();
    }
    ASSERT_TRUE(THashLibStartup::IsInitialized());
    const TUnit* previous = nullptr;
    double total = 0;
    for (const TUnit& unit : kUnits) {
        const THashLibStartup::TStepReport report = THashLibStartup::StepReport(unit.Step);
        EXPECT_EQ(report.Runs, 1) << unit.Name;
        EXPECT_TRUE(unit.Built()) << unit.Name;
        if (previous && previous->Step == unit.Step) continue; // both Streebog sizes share one step
        if (previous) {
            EXPECT_GT(report.Order, THashLibStartup::StepReport(previous->Step).Order)
                << unit.Name << " runs after " << previous->Name;
        }
        total += report.Microseconds;
        previous = &unit;
    }
    // Informative only (a benchmark, not this test, judges speed; this build
    // may carry sanitizers).
    std::printf("[ info     ] these four table steps took %.1f us in all\n", total);
}

// In a process of its own, constructing one object is enough to build its
// tables: the constructor starts the library.
TEST(StartupTablesDeathTest, ConstructorStartsTheLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const TUnit& unit : kUnits) {
        EXPECT_EXIT(
            {
                if (THashLibStartup::IsInitialized() || THashLibStartup::StepReport(unit.Step).Runs != 0)
                    std::_Exit(2); // started already
                unit.Construct();
                std::_Exit(THashLibStartup::IsInitialized() && THashLibStartup::StepReport(unit.Step).Runs == 1 &&
                                   unit.Built()
                               ? 0
                               : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << unit.Name;
    }
}

// A step built at first use before the start-up ran (as for an object of a
// static initialiser) is not built again; it is reported as the first build,
// and the start-up's own steps follow in their order.
TEST(StartupTablesDeathTest, StepBuiltBeforeTheStartupRunsOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (THashLibStartup::IsInitialized() || THashLibStartup::StepReport(TStep::Snefru).Runs != 0)
                std::_Exit(2);
            if (TSnefru::SBox(0)[0] == 0 || THashLibStartup::IsInitialized()) std::_Exit(3);
            THashLibStartup::Initialize();
            const auto snefru = THashLibStartup::StepReport(TStep::Snefru);
            if (snefru.Runs != 1 || snefru.Order != 0) std::_Exit(4);
            int order = 0;
            for (TStep step : {TStep::Grindahl256, TStep::Grindahl512, TStep::WhirlPool, TStep::Gost,
                               TStep::GOST3411_2012}) {
                const auto report = THashLibStartup::StepReport(step);
                if (report.Runs != 1 || report.Order != ++order) std::_Exit(5);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
