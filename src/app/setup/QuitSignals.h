#pragma once

#include <string>

namespace furrow {

// SIGTERM, SIGINT and SIGHUP ask a run to quit as a player would: the
// handler only notes the signal; the run looks once a frame, stops, saves
// on its way out and exits with 128 + the signal, as shells expect. A second
// signal of these ends the program at once.
void CatchQuitSignals();
// The signal that asked the run to quit, or 0.
int QuitSignal();
// The line that says why the run stopped: "stopped by SIGTERM; ...".
std::string StoppedBy(int signal);

}  // namespace furrow
