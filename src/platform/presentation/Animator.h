#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace furrow {

// Critically damped smoothing of `current` towards `target`: `smoothTime` is
// roughly the time to get there, `velocity` is carried from call to call.
// Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// An animation controller: named states on one default layer, and the float
// and bool parameters that the controller declares. The headless backend
// keeps every value; states advance their time with the game while enabled.
// Unknown states and parameters are reported once per name (a fault naming
// the object and what it has) and otherwise ignored.
class Animator : public Component {
public:
    // Scene data: the states (the default one, else the first, plays when
    // the animator first starts) and the declared parameters.
    std::vector<std::string> states;
    std::string defaultState;
    std::vector<std::string> floatParameters;
    std::vector<std::string> boolParameters;

    // Plays a state from its start; a state already playing keeps its time.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    // Seconds of game time that the current state has played while enabled.
    double StateTime() const;
    bool HasState(std::string_view state) const;

    bool HasParameter(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards `value` by SmoothDamp over `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetBool(std::string_view name, bool value);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct FloatParameter {
        float value = 0;
        float velocity = 0;  // of the damped set
    };
    FloatParameter* FindFloat(std::string_view name) const;
    bool* FindBool(std::string_view name) const;
    void ReportUnknown(std::string_view what, std::string_view name, const std::vector<std::string>& known) const;

    std::string current_;
    // The clock costs nothing a frame: what the state had played when the
    // animator last started running, and the game time it started at.
    double playedBefore_ = 0;
    double runningSince_ = 0;
    bool running_ = false;
    mutable std::map<std::string, FloatParameter, std::less<>> floats_;
    mutable std::map<std::string, bool, std::less<>> bools_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace furrow
