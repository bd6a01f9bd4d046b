#pragma once
// The library's start-up steps, run once before the application starts:
// UTF-8 as the default text encoding, then the shared lookup tables of the
// table-driven algorithms in a fixed order. The tables are freed at exit in
// the reverse order.

namespace THashLibStartup {

/// Runs the steps once; later calls do nothing.
void Initialize();

/// True once Initialize has run.
bool IsInitialized();

} // namespace THashLibStartup
