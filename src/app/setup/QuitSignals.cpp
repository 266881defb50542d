#include "app/setup/QuitSignals.h"

#include <csignal>

namespace furrow {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t caught = 0;

void NoteQuitSignal(int signal) { caught = signal; }

}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes go on as if nothing happened; the handler
    // goes back to the default after one signal, so a run that does not stop
    // can still be ended with a second.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

int QuitSignal() { return caught; }

std::string StoppedBy(int signal) {
    const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    return std::string("stopped by ") + name + "; what was played is saved";
}

}  // namespace furrow
