/*
 * Moves an object's scale or position from one value to another over time. Restart is the single
 * way in, whether called directly, by id or on enabling: it resets the clock and shows the start
 * value. Each frame then adds time, turns it into progress, eases that and applies it, until
 * progress reaches 1. The names of the motion and easing are resolved once, before the first use.
 */
#include "platform/presentation/TweenAnimation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace furrow {

namespace {

const ClassRegistration<TweenAnimation> registration("TweenAnimation", [](auto& c) {
    using T = TweenAnimation;
    c.Field("id", &T::id);
    c.Field("motion", &T::motion);
    c.Field("from", &T::from);
    c.Field("to", &T::to);
    c.Field("duration", &T::duration);
    c.Field("delay", &T::delay);
    c.Field("easing", &T::easing);
    c.Field("playOnEnable", &T::playOnEnable);
    c.Field("unscaledTime", &T::unscaledTime);
    // The setter is empty, so writes to this property are ignored.
    c.template Property<bool>("isPlaying", [](T& t) { return t.IsPlaying(); }, [](T&, const bool&) {});
    c.Operation("Restart", &T::Restart);
    c.Operation("RestartById", &T::RestartById);
});

}  // namespace

int RestartTweens(SceneObject& object, std::string_view tweenId) {
    int restarted = 0;
    for (const auto& component : object.Components()) {
        auto* tween = dynamic_cast<TweenAnimation*>(component.get());
        if (tween && tween->id == tweenId) {
            tween->Restart();
            ++restarted;
        }
    }
    return restarted;
}

// Reads the motion and easing names once; a wrong one is reported and the
// tween stays still.
bool TweenAnimation::Check() {
    // The first result is kept: changing `motion` or `easing` afterwards has no effect on this
    // tween.
    if (checked_) return valid_;
    checked_ = true;
    std::string problem;
    if (motion == "scale") {
        motion_ = Motion::Scale;
    } else if (motion == "slide") {
        motion_ = Motion::Slide;
    } else {
        problem = "unknown motion \"" + motion + "\" (expected scale or slide)";
    }
    if (auto named = EasingNamed(easing)) {
        // If both names are wrong, only the motion is reported.
        easing_ = *named;
    } else if (problem.empty()) {
        problem = "unknown easing \"" + easing + "\" (expected one of: " + EasingNames() + ")";
    }
    valid_ = problem.empty();
    Engine* engine = Object().GetEngine();
    if (!valid_ && engine) engine->ReportFault("TweenAnimation \"" + id + "\" on \"" + Object().Path() + "\": " + problem);
    return valid_;
}

// Checking here reports a wrong name even if the tween is never started.
void TweenAnimation::OnCreated() { Check(); }

void TweenAnimation::OnEnabled() {
    if (playOnEnable) Restart();
}

void TweenAnimation::Restart() {
    if (!Check()) return;
    playing_ = true;
    finished_ = false;
    elapsed_ = 0;
    // Shows `from` straight away, so the object already waits there during the delay.
    Apply(0);
}

void TweenAnimation::RestartById(const std::string& tweenId) { RestartTweens(Object(), tweenId); }

float TweenAnimation::Progress() const {
    if (!playing_) return finished_ ? 1.0f : 0.0f;
    // Avoids dividing by zero: without a duration the motion jumps to its end once the delay has
    // passed.
    if (duration <= 0) return elapsed_ >= delay ? 1.0f : 0.0f;
    // With delay 0.2 and duration 0.3, an elapsed time of 0.35 gives 0.5. During the delay the
    // quotient is negative and clamps to 0.
    return static_cast<float>(std::clamp((elapsed_ - delay) / duration, 0.0, 1.0));
}

void TweenAnimation::OnFrame() {
    if (!playing_) return;
    const Time& time = GetEngine().GetTime();
    elapsed_ += unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    float progress = Progress();
    // Applied before the tween is marked finished, so the last frame still puts the object at its
    // end value.
    Apply(Ease(easing_, progress));
    if (progress >= 1) {
        playing_ = false;
        finished_ = true;
    }
}

void TweenAnimation::Apply(float eased) {
    Vector3 value = Vector3::Lerp(from, to, eased);
    Transform& transform = GetTransform();
    if (motion_ == Motion::Scale) {
        transform.SetLocalScale(value);
    } else if (UiRect* rect = Object().GetComponent<UiRect>()) {
        // Only x and y count for a UI position; z is ignored.
        rect->position = {value.x, value.y};
    } else {
        transform.SetLocalPosition(value);
    }
}

}  // namespace furrow
