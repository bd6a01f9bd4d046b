#pragma once
// The library's start-up steps, run once before the application starts:
// UTF-8 as the default text encoding, then the shared lookup tables of the
// table-driven algorithms in a fixed order. The tables are freed at exit in
// the reverse order.
//
// The core knows only the order. A table-driven unit hands its steps over
// from a static initialiser of its own:
//
//     const bool registered = THashLibStartup::RegisterTables(
//         THashLibStartup::TTableStep::WhirlPool, &BuildTables, &FreeTables);
//
// and its constructor calls Initialize(), so that no object ever runs on
// tables that were not built, even in a program that forgot to start the
// library.

namespace HashLib {

namespace THashLibStartup {

/// The table steps, in the order they run.
enum class TTableStep : int { Grindahl256, Grindahl512, WhirlPool, Snefru, Gost, GOST3411_2012 };
inline constexpr int kTableStepCount = 6;

/// Runs the steps once; later calls do nothing.
void Initialize();

/// True once Initialize has run.
bool IsInitialized();

/// What a table step did: its place among the steps that ran (0 = first),
/// how often its build ran and how long that took. Order -1: not run.
struct TStepReport {
    int Order = -1;
    int Runs = 0;
    double Microseconds = 0.0;
};
TStepReport StepReport(TTableStep AStep);

/// Gives a table step its build and free functions (either may be null).
/// Must be called before Initialize, as static initialisers are; returns
/// true so that it can initialise a namespace-scope constant.
bool RegisterTables(TTableStep AStep, void (*ABuild)(), void (*AFree)());

} // namespace THashLibStartup

} // namespace HashLib
