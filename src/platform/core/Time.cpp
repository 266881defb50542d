/*
 * Measures steady-clock time between calls: the first gives 0, and a gap of 3 seconds gives 0.1.
 */
#include "platform/core/Time.h"

namespace furrow {

double WallClock::NextFrameSeconds() {
    auto now = std::chrono::steady_clock::now();
    if (last_ == std::chrono::steady_clock::time_point{}) last_ = now;
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds > 0.1 ? 0.1 : seconds;
}

}  // namespace furrow
