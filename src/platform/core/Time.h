#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace furrow {

// The engine's clocks as the game reads them during a frame.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0;          // game time of this frame (scaled)
    float unscaledDeltaTime = 0;  // real time of this frame
    double time = 0;              // game time since start
    double realtime = 0;          // real time since start
    uint64_t frameCount = 0;      // frames begun so far
    float timeScale = 1;          // the game speed
    bool inPhysicsStep = false;   // deltaTime reads the fixed step while set
};

// Where the length of each frame comes from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Real seconds since the previous frame.
    virtual double NextFrameSeconds() = 0;
};

// Headless runs: every frame lasts exactly 1 / frame rate, so a run is
// reproducible to the frame.
class VirtualClock final : public FrameClock {
public:
    explicit VirtualClock(double framesPerSecond = 60) { SetFrameRate(framesPerSecond); }
    void SetFrameRate(double framesPerSecond) { seconds_ = 1.0 / framesPerSecond; }
    double FrameRate() const { return 1.0 / seconds_; }
    double NextFrameSeconds() override { return seconds_; }

private:
    double seconds_;
};

// Windowed runs: the wall clock, with a long stall (a debugger, a dragged
// window) counted as a tenth of a second. It reads the time from `now`,
// which tests set to a clock of their own.
class WallClock final : public FrameClock {
public:
    using Source = std::function<std::chrono::steady_clock::time_point()>;

    explicit WallClock(Source now = std::chrono::steady_clock::now) : now_(std::move(now)) {}
    double NextFrameSeconds() override;

private:
    Source now_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace furrow
