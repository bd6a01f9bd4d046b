#include "HlpHashLibStartup.h"

#include <clocale>
#include <cstdlib>
#include <mutex>

namespace {

struct TTableStep {
    const char* Name;
    void (*Build)();
    void (*Free)();
};

// The order is fixed: Grindahl-256, Grindahl-512, Whirlpool, Snefru,
// GOST R 34.11-94, GOST R 34.11-2012. A table-driven algorithm fills its slot.
constexpr TTableStep kTableSteps[] = {
    {"Grindahl256", nullptr, nullptr}, {"Grindahl512", nullptr, nullptr}, {"WhirlPool", nullptr, nullptr},
    {"Snefru", nullptr, nullptr},      {"Gost", nullptr, nullptr},        {"GOST3411_2012", nullptr, nullptr},
};

bool GInitialized = false;

void FreeTables()
{
    for (auto it = std::rbegin(kTableSteps); it != std::rend(kTableSteps); ++it)
        if (it->Free) it->Free();
}

void RunSteps()
{
    // Byte strings and file names are UTF-8 text. Only the character type
    // changes: number formatting stays as the C locale has it.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    for (const TTableStep& step : kTableSteps)
        if (step.Build) step.Build();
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

} // namespace THashLibStartup
