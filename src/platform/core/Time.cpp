/*
 * Times frames by the gap between calls: the first gives 0, long gaps 0.1.
 */
#include "platform/core/Time.h"

namespace furrow {

double WallClock::NextFrameSeconds() {
    auto now = now_();
    double seconds = last_ ? std::chrono::duration<double>(now - *last_).count() : 0;
    last_ = now;
    return seconds > 0.1 ? 0.1 : seconds;
}

}  // namespace furrow
