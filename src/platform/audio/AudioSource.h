#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace furrow {

struct AudioClip;

// Plays one clip through the mixer. The headless backend keeps every value
// and plays nothing; either way a source that does not loop stops once its
// clip has run out, counted in real time sped up by the pitch (sound goes on
// while the game speed is 0).
class AudioSource : public Component {
public:
    const AudioClip* Clip() const { return clip_; }
    // Changing the clip stops the source, as swapping a tape would.
    void SetClip(const AudioClip* clip);
    // The clip's name, or "" without a clip.
    std::string ClipName() const;

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to 0..3
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from its beginning (again, if it is playing). Does
    // nothing without a clip or while the source is not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    double PlaybackTime() const { return position_; }
    // How many times the clip was started; the device restarts its voice
    // when this changes.
    uint64_t PlayCount() const { return playCount_; }

    // The mixer moves the play position on and ends clips that ran out.
    void Advance(double seconds);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    double position_ = 0;
    uint64_t playCount_ = 0;
};

}  // namespace furrow
