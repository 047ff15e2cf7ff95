// Tests that start a program under xvfb-run go through tests/support/xvfb-run-locked: each gets
// a virtual X server of its own that never resets, one run at a time, and keeps its turn until
// its server has ended, so no run can pick a display that another run's server holds or is still
// leaving. The script alone holds the turn: what a run leaves behind does not keep it.
#pragma once

#ifndef NOMVA_XVFB_RUN_SCRIPT
#error "NOMVA_XVFB_RUN_SCRIPT names tests/support/xvfb-run-locked"
#endif

inline constexpr const char* kXvfbRun = NOMVA_XVFB_RUN_SCRIPT;

// The start of a shell command that runs what follows under xvfb-run, in its turn.
#define NOMVA_XVFB_RUN "'" NOMVA_XVFB_RUN_SCRIPT "'"
