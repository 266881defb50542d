// A browser has no signals to report a crash on and no backtrace of C
// frames: the crash report's calls do nothing there, and a crash shows in
// the browser's console instead (see README.md).
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
static inline int backtrace(void** frames, int size) {
    (void)frames;
    (void)size;
    return 0;
}
static inline void backtrace_symbols_fd(void* const* frames, int size, int fd) {
    (void)frames;
    (void)size;
    (void)fd;
}
#ifdef __cplusplus
}
#endif
