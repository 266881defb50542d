// What Emscripten's C library declares but does not define, and the game
// calls: sigaltstack, for the crash report's own stack. A browser sends no
// fatal signals, so there is no stack to give; the call says so.
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t* stack, stack_t* old) {
    (void)stack;
    (void)old;
    errno = ENOSYS;
    return -1;
}
