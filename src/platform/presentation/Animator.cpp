/*
 * Keeps a named current state and its playing time, plus declared float and bool parameters,
 * without playing any animation itself. Time is worked out on demand: the switch-on, switch-off
 * and Play hooks move a start mark and a running total, and StateTime adds them up. Reads and
 * writes of parameters both go through FindFloat or FindBool, which check the declared names and
 * create the value on first use. A name that is not declared ends in ReportUnknown, and the caller
 * gets zero, false or no change.
 */
#include "platform/presentation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<Animator> registration("Animator", [](auto& c) {
    c.Field("states", &Animator::states);
    c.Field("defaultState", &Animator::defaultState);
    c.Field("floatParameters", &Animator::floatParameters);
    c.Field("boolParameters", &Animator::boolParameters);
    // Writing this property runs Play, so an unknown name is reported and the current state stays.
    c.template Property<std::string>(
        "state", [](Animator& a) { return a.CurrentState(); }, [](Animator& a, const std::string& s) { a.Play(s); });
    c.Operation("Play", &Animator::Play);
});

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Listing(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

}  // namespace

// One step of a critically damped spring, solved in closed form. From 0 towards 1 at rest, with
// smoothTime 1 and deltaTime 0.5, omega is 2, decay about 0.368 and pull -1, giving about 0.26 and
// a velocity of about 0.74.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (smoothTime <= 0) {
        velocity = 0;
        return target;
    }
    // No time has passed, so the velocity is kept for the next step.
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long step still settles.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * pull) * decay;
    float result = target + (change + pull) * decay;
    // Going from 0 to 1, a result of 1.2 has passed the target: it lands on 1 and drops its speed,
    // so the next call does not carry on beyond it.
    if ((target > current) == (result > target) && result != target) {
        result = target;
        velocity = 0;
    }
    return result;
}

bool Animator::HasState(std::string_view state) const { return Contains(states, state); }

void Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        ReportUnknown("state", state, states);
        return;
    }
    if (state == current_) return;
    current_ = state;
    playedBefore_ = 0;
    // While off, only the total is cleared; OnEnabled sets the mark later.
    if (running_) runningSince_ = GetEngine().GetTime().time;
}

double Animator::StateTime() const {
    return running_ ? playedBefore_ + (GetEngine().GetTime().time - runningSince_) : playedBefore_;
}

void Animator::OnEnabled() {
    // Switching the animator off freezes it; on again it goes on where it was.
    running_ = true;
    // A fresh mark leaves out the time spent off: 2 seconds played before, on again at 10, gives 5
    // at 13.
    runningSince_ = GetEngine().GetTime().time;
    if (!current_.empty() || states.empty()) return;
    current_ = defaultState.empty() ? states.front() : defaultState;
}

void Animator::OnDisabled() {
    // Must come before running_ is cleared, or StateTime would return the old total and lose the
    // latest stretch.
    playedBefore_ = StateTime();
    running_ = false;
}

bool Animator::HasParameter(std::string_view name) const {
    return Contains(floatParameters, name) || Contains(boolParameters, name);
}

Animator::FloatParameter* Animator::FindFloat(std::string_view name) const {
    if (!Contains(floatParameters, name)) {
        ReportUnknown("float parameter", name, floatParameters);
        return nullptr;
    }
    auto it = floats_.find(name);
    // Entries are made even from const getters, hence the mutable map; its nodes do not move, so
    // the pointer outlasts later insertions.
    if (it == floats_.end()) it = floats_.emplace(std::string(name), FloatParameter{}).first;
    return &it->second;
}

bool* Animator::FindBool(std::string_view name) const {
    if (!Contains(boolParameters, name)) {
        ReportUnknown("bool parameter", name, boolParameters);
        return nullptr;
    }
    return &bools_[std::string(name)];
}

float Animator::GetFloat(std::string_view name) const {
    const FloatParameter* parameter = FindFloat(name);
    return parameter ? parameter->value : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const bool* parameter = FindBool(name);
    return parameter && *parameter;
}

void Animator::SetFloat(std::string_view name, float value) {
    // Clearing the velocity makes a later damped set start from rest.
    if (FloatParameter* parameter = FindFloat(name)) *parameter = {value, 0};
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (FloatParameter* parameter = FindFloat(name)) {
        parameter->value = SmoothDamp(parameter->value, value, parameter->velocity, dampTime, deltaTime);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (bool* parameter = FindBool(name)) *parameter = value;
}

void Animator::ReportUnknown(std::string_view what, std::string_view name,
                             const std::vector<std::string>& known) const {
    // The kind is part of the key, so one name missing as both a float and a bool is reported for
    // each.
    std::string key = std::string(what) + ":" + std::string(name);
    if (!reported_.insert(key).second) return;
    std::string message = "Animator on \"" + Object().Path() + "\" has no " + std::string(what) + " \"" +
                          std::string(name) + "\" (it has: " + Listing(known) + ")";
    if (Engine* engine = Object().GetEngine()) engine->ReportFault(message);
}

}  // namespace furrow
