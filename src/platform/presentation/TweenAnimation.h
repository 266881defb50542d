#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/presentation/Easing.h"
#include "platform/core/Math.h"

namespace furrow {

class SceneObject;

// A short motion of a panel, set in the scene and restarted by its id
// ("Open", "Close"): "scale" takes the object's local scale from `from` to
// `to`; "slide" takes its UI position (or, without a UiRect, its local
// position) from `from` to `to`. The motion counts game time, or real time
// with `unscaledTime` (panels that move while the game is paused).
class TweenAnimation : public Component {
public:
    std::string id;
    std::string motion = "scale";
    Vector3 from;
    Vector3 to = Vector3::One();
    float duration = 0.3f;
    float delay = 0;
    std::string easing = "OutQuad";
    bool playOnEnable = false;
    bool unscaledTime = false;

    // Starts the motion again from `from` (shown at once).
    void Restart();
    // Restarts every tween on this object whose id is `tweenId`.
    void RestartById(const std::string& tweenId);
    bool IsPlaying() const { return playing_; }
    // 0 at the start, 1 once the motion is over.
    float Progress() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    enum class Motion { Scale, Slide };
    bool Check();
    void Apply(float eased);

    Motion motion_ = Motion::Scale;
    Easing easing_ = Easing::OutQuad;
    bool checked_ = false;
    bool valid_ = false;
    bool playing_ = false;
    bool finished_ = false;
    double elapsed_ = 0;
};

// Restarts the tweens with this id on the object; how many there were.
int RestartTweens(SceneObject& object, std::string_view tweenId);

}  // namespace furrow
