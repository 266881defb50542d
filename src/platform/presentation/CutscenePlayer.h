#pragma once

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace furrow {

// Plays a cut-scene of `duration` seconds of game time and tells its
// listeners when playback starts and when it stops: at the end, or when
// stopped. Playing on awake starts at the player's next frame step, once
// every object of the scene has had the chance to listen. Switching the player off ends playback without a report, since
// that is also how a scene being torn down switches it off.
class CutscenePlayer : public Component {
public:
    float duration = 10;
    bool playOnAwake = true;

    Signal<CutscenePlayer, CutscenePlayer&> played;
    Signal<CutscenePlayer, CutscenePlayer&> stopped;

    // Starts from the beginning; a cut-scene already playing goes on.
    void Play();
    // Stops and reports it; nothing happens when not playing.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds of game time into the cut-scene (0 when not playing).
    double PlaybackTime() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    bool playing_ = false;
    bool startPending_ = false;
    double startedAt_ = 0;  // game time
};

}  // namespace furrow
