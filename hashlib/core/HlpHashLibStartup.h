#pragma once
// The library's start-up steps, run once before the application starts:
// UTF-8 as the default text encoding, then the shared lookup tables of the
// table-driven algorithms in a fixed order. The tables are freed at exit in
// the reverse order.
//
// The core knows only the order. A table-driven unit names its step once,
// as a constant, and hands it over from a static initialiser of its own:
//
//     constexpr THashLibStartup::TTables kTables{
//         THashLibStartup::TTableStep::WhirlPool, &BuildTables, &FreeTables};
//     const bool registered = THashLibStartup::RegisterTables(kTables);
//
// and its constructor calls Initialize() and then EnsureTables(kTables).
// Each step is built once, by whichever comes first, so no object ever runs
// on tables that were not built: not in a program that forgot to start the
// library, and not for an object made by a static initialiser before the
// unit's own registration ran (the start-up then runs without that step,
// and the unit's first use builds it). Registrations may meet a start-up
// run by another thread.

namespace HashLib {

namespace THashLibStartup {

/// The table steps, in the order they run.
enum class TTableStep : int { Grindahl256, Grindahl512, WhirlPool, Snefru, Gost, GOST3411_2012 };
inline constexpr int kTableStepCount = 6;

/// Runs the steps once; later calls do nothing.
void Initialize();

/// True once Initialize has run; the tables it built are then visible to
/// the caller's thread.
bool IsInitialized();

/// What a table step did: its place among the table builds of the process
/// (0 = first), whether the start-up or a first use ran it; how often its
/// build ran (at most once) and how long that took. Order -1: not run.
struct TStepReport {
    int Order = -1;
    int Runs = 0;
    double Microseconds = 0.0;
};
TStepReport StepReport(TTableStep AStep);

/// A unit's table step: its place in the order and its build and free
/// functions (the free one may be null). A constant, so that it is there
/// before any static initialiser runs.
struct TTables {
    TTableStep Step;
    void (*Build)();
    void (*Free)();
};

/// Hands a step over to the start-up. Called from a static initialiser;
/// returns true so that it can initialise a namespace-scope constant. A step
/// registered after Initialize ran is built at its unit's first use instead.
bool RegisterTables(const TTables& ATables);

/// Builds a step's tables unless the start-up or an earlier call did;
/// returns once they are built, on any thread. A unit calls it in its
/// constructors and in every function that hands out its tables.
void EnsureTables(const TTables& ATables);

} // namespace THashLibStartup

} // namespace HashLib
