#include "core/HlpHashLibStartup.h"

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <mutex>

namespace HashLib {

namespace {

// A unit's registration may run on one thread while another runs the
// start-up (a thread started by a static initialiser): the functions are
// published atomically.
struct TTableSlot {
    std::atomic<void (*)()> Build{nullptr};
    std::atomic<void (*)()> Free{nullptr};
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

void BuildOnce(TTableSlot& ASlot, void (*ABuild)())
{
    std::call_once(ASlot.Built, [&] {
        const auto start = std::chrono::steady_clock::now();
        ABuild();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        std::lock_guard<std::mutex> guard(ReportLock());
        ASlot.Report.Order = GBuildsDone++;
        ++ASlot.Report.Runs;
        ASlot.Report.Microseconds = took.count();
    });
}

void FreeTables()
{
    for (int i = THashLibStartup::kTableStepCount - 1; i >= 0; --i)
        if (void (*free)() = Slots()[i].Free.load(std::memory_order_acquire)) free();
}

void RunSteps()
{
    // Byte strings and file names are UTF-8 text. Only the character type
    // changes: number formatting stays as the C locale has it.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    // The steps registered by now; a unit registered later builds its
    // tables at its first use.
    for (int i = 0; i < THashLibStartup::kTableStepCount; ++i) {
        void (*build)() = Slots()[i].Build.load(std::memory_order_acquire);
        if (build) BuildOnce(Slots()[i], build);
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

bool RegisterTables(const TTables& ATables)
{
    TTableSlot& slot = Slots()[static_cast<int>(ATables.Step)];
    slot.Free.store(ATables.Free, std::memory_order_release);
    slot.Build.store(ATables.Build, std::memory_order_release);
    return true;
}

void EnsureTables(const TTables& ATables) { BuildOnce(Slots()[static_cast<int>(ATables.Step)], ATables.Build); }

} // namespace THashLibStartup

} // namespace HashLib
