#pragma once
// Puts every process-wide record of the core back as the program starts
// with it: the records of the application layer, the device model, no
// simulated write failure, the run state (ResetRunStateRecords). A run's
// own records (its checking context and cursor, its reporter, a checker's
// flags) live and die with the run and need none. The programs never call
// it: one process runs one start-up. Tests call it so that each starts
// where a fresh process would; the test programs of the lower layers reset
// the records of their layers alone (tests/support/fresh_run_state.cpp).
//
// It lives in app/, the highest layer that owns such records, so that it
// can name those of every layer below without an include that points up;
// check/ and pack/ own none.

void ResetRunState();
