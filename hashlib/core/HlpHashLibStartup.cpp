#include "core/HlpHashLibStartup.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <mutex>

namespace HashLib {

namespace {

struct TTableSlot {
    void (*Build)() = nullptr;
    void (*Free)() = nullptr;
    THashLibStartup::TStepReport Report;
};

// A function-local array: registrations come from static initialisers of
// other units, which may run before this unit's own.
TTableSlot* Slots()
{
    static TTableSlot slots[THashLibStartup::kTableStepCount];
    return slots;
}

bool GInitialized = false;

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
    int order = 0;
    for (int i = 0; i < THashLibStartup::kTableStepCount; ++i) {
        TTableSlot& slot = Slots()[i];
        if (!slot.Build) continue;
        const auto start = std::chrono::steady_clock::now();
        slot.Build();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        slot.Report.Order = order++;
        ++slot.Report.Runs;
        slot.Report.Microseconds = took.count();
    }
    std::atexit(FreeTables);
    GInitialized = true;
}

} // namespace

namespace THashLibStartup {

void Initialize()
{
    static std::once_flag once;
    std::call_once(once, RunSteps);
}

bool IsInitialized() { return GInitialized; }

TStepReport StepReport(TTableStep AStep) { return Slots()[static_cast<int>(AStep)].Report; }

bool RegisterTables(TTableStep AStep, void (*ABuild)(), void (*AFree)())
{
    TTableSlot& slot = Slots()[static_cast<int>(AStep)];
    slot.Build = ABuild;
    slot.Free = AFree;
    return true;
}

} // namespace THashLibStartup

} // namespace HashLib
