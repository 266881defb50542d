#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace furrow {

// Legacy animation: a set of named clips, one playing at a time. A clip
// plays (looping) until it is stopped or another clip is played.
class Animation : public Component {
public:
    // Scene data: the clips, and the one played each time the component
    // comes on with nothing playing (if `playAutomatically`; the first clip
    // when `defaultClip` is empty).
    std::vector<std::string> clips;
    std::string defaultClip;
    bool playAutomatically = true;

    // Plays a clip from its start; the clip already playing is not rewound.
    // An unknown clip is reported and changes nothing.
    void Play(const std::string& clip);
    void Stop();
    bool IsPlaying() const { return !playing_.empty(); }
    bool IsPlaying(std::string_view clip) const { return !playing_.empty() && playing_ == clip; }
    // The clip playing, or "".
    const std::string& PlayingClip() const { return playing_; }
    // Seconds of game time the clip has played while the component was on.
    double ClipTime() const { return clipTime_; }
    bool HasClip(std::string_view clip) const;

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    std::string playing_;
    double clipTime_ = 0;
};

}  // namespace furrow
