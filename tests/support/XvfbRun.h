// Tests that start a program under xvfb-run take one lock first. `xvfb-run -a` picks the first
// display that has no lock file yet, so two started at the same moment by parallel tests can pick
// the same one, and the second then fails to start its server; flock(1) runs them in turn.
#pragma once

inline constexpr const char* kXvfbLock = "/tmp/nomva-xvfb-run.lock";

// The start of a shell command that runs what follows under xvfb-run, holding the lock.
#define NOMVA_XVFB_RUN "flock /tmp/nomva-xvfb-run.lock xvfb-run -a"
