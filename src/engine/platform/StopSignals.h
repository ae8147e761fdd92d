// StopSignals: SIGTERM and SIGINT ask the game to end as the platform's quit does. The handler
// only raises a flag; every event pump (with a window or without) reads it at its next poll, so
// the run ends within a frame, through the normal teardown, with exit status 0. SDL's own
// handlers are turned off: they only queue an event that a run without a window never reads.
// Depends on: nothing (POSIX signals, an SDL hint).
#pragma once

namespace engine {

// Installs the handlers; call before the first SDL subsystem starts. Safe to call again.
void InstallStopSignals();
// A stop signal has arrived since the handlers were installed.
bool StopSignalled();
// Forgets an arrived signal (tests).
void ClearStopSignal();

} // namespace engine
