#include "core/HlpHashLibStartup.h"

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <mutex>

namespace HashLib {

namespace {

struct TTableSlot {
    void (*Build)() = nullptr;
    void (*Free)() = nullptr;
    std::once_flag Built;
    THashLibStartup::TStepReport Report;
};

// Function-local statics: registrations and first uses come from static
// initialisers of other units, which may run before this unit's own.
TTableSlot* Slots()
{
    static TTableSlot slots[THashLibStartup::kTableStepCount];
    return slots;
}

// Guards the reports and the count of builds so far.
std::mutex& ReportLock()
{
    static std::mutex lock;
    return lock;
}

int GBuildsDone = 0;

// Release and acquire: a true also publishes the tables the start-up built.
std::atomic<bool> GInitialized{false};

void FreeTables()
{
    for (int i = THashLibStartup::kTableStepCount - 1; i >= 0; --i)
        if (Slots()[i].Free) Slots()[i].Free();
}

void RunSteps()
{
    // Byte strings and file names are UTF-8 text. Only the character type
    // changes: number formatting stays as the C locale has it.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    // The steps registered by now; a unit registered later builds its
    // tables at its first use.
    for (int i = 0; i < THashLibStartup::kTableStepCount; ++i) {
        TTableSlot& slot = Slots()[i];
        if (slot.Build) THashLibStartup::EnsureTables(static_cast<THashLibStartup::TTableStep>(i), slot.Build);
    }
    std::atexit(FreeTables);
    GInitialized.store(true, std::memory_order_release);
}

} // namespace

namespace THashLibStartup {

void Initialize()
{
    static std::once_flag once;
    std::call_once(once, RunSteps);
}

bool IsInitialized() { return GInitialized.load(std::memory_order_acquire); }

TStepReport StepReport(TTableStep AStep)
{
    std::lock_guard<std::mutex> guard(ReportLock());
    return Slots()[static_cast<int>(AStep)].Report;
}

bool RegisterTables(TTableStep AStep, void (*ABuild)(), void (*AFree)())
{
    TTableSlot& slot = Slots()[static_cast<int>(AStep)];
    slot.Build = ABuild;
    slot.Free = AFree;
    return true;
}

void EnsureTables(TTableStep AStep, void (*ABuild)())
{
    TTableSlot& slot = Slots()[static_cast<int>(AStep)];
    std::call_once(slot.Built, [&] {
        const auto start = std::chrono::steady_clock::now();
        ABuild();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        std::lock_guard<std::mutex> guard(ReportLock());
        slot.Report.Order = GBuildsDone++;
        ++slot.Report.Runs;
        slot.Report.Microseconds = took.count();
    });
}

} // namespace THashLibStartup

} // namespace HashLib
