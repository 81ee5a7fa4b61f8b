#pragma once
// Puts every process-wide record of the core back as the program starts
// with it: the run state, the device model and its cursors, the check
// engine (both files closed, line, paths and clean-up list empty), the ROM
// and document readers' flags, no report sink, no simulated write failure,
// and the records of start-up, the file names and the password lengths.
// The programs never call it: one process runs one start-up. Tests call it
// so that each starts where a fresh process would.
//
// It lives in app/, the highest layer that owns such records, so that it
// can name those of every layer below without an include that points up;
// pack/ owns none.

void ResetRunState();
