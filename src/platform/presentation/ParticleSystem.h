#pragma once

#include "platform/core/Component.h"

namespace furrow {

// An effect that emits while it plays. A looping system plays until
// stopped; one that does not loop stops after `duration` seconds of game
// time. The window will draw the particles; headless runs keep the state.
class ParticleSystem : public Component {
public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds of game time since the system started playing (0 when not).
    double PlayTime() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    bool playing_ = false;
    double startedAt_ = 0;  // game time
};

}  // namespace furrow
