/*
 * Models playback as a clock in seconds, without touching samples. While enabled, the source is
 * listed with AudioMixer, which calls Advance each frame and reads the state to build a voice.
 * Play, Stop and Advance share playing_ and position_, and playCount_ tells one start from the
 * next.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<AudioSource> registration("AudioSource", [](auto& c) {
    using S = AudioSource;
    c.template Property<const AudioClip*>(
        "clip", [](S& s) { return s.Clip(); }, [](S& s, const AudioClip* const& v) { s.SetClip(v); });
    c.template Property<float>("volume", [](S& s) { return s.Volume(); }, [](S& s, const float& v) { s.SetVolume(v); });
    c.template Property<float>("pitch", [](S& s) { return s.Pitch(); }, [](S& s, const float& v) { s.SetPitch(v); });
    c.template Property<bool>("loop", [](S& s) { return s.Loop(); }, [](S& s, const bool& v) { s.SetLoop(v); });
    c.template Property<bool>(
        "playOnAwake", [](S& s) { return s.PlayOnAwake(); }, [](S& s, const bool& v) { s.SetPlayOnAwake(v); });
    c.template Property<bool>("isPlaying", [](S& s) { return s.IsPlaying(); }, [](S& s, const bool& v) {
        // Writing true to a source that is already playing starts it over.
        if (v) {
            s.Play();
        } else {
            s.Stop();
        }
    });
    c.Operation("Play", &S::Play);
    c.Operation("Stop", &S::Stop);
});

}  // namespace

void AudioSource::SetClip(const AudioClip* clip) {
    // Setting the same clip again leaves it playing; a different one stops it, and Play must be
    // called anew.
    if (clip == clip_) return;
    Stop();
    clip_ = clip;
}

std::string AudioSource::ClipName() const { return clip_ ? clip_->name : std::string(); }

// NaN is tested apart because std::clamp would let it through.
void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f); }

// At pitch 0 the clock stands still, and the source goes on counting as playing.
void AudioSource::SetPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1 : std::clamp(pitch, 0.0f, 3.0f); }

void AudioSource::Play() {
    if (!clip_ || !IsActiveAndEnabled()) return;
    playing_ = true;
    position_ = 0;
    // The device compares this count to tell a restart from the same sound continuing.
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip_) return;
    double length = clip_->Length();
    position_ += seconds * pitch_;
    if (position_ < length) return;
    // In a looping clip of 2 seconds, position 1.9 plus 0.2 seconds at pitch 1.5 gives 2.2, which
    // wraps to 0.2. A clip of zero length stops even when looping, since fmod by zero gives NaN.
    if (loop_ && length > 0) {
        position_ = std::fmod(position_, length);
    } else {
        Stop();
    }
}

void AudioSource::OnEnabled() {
    GetEngine().Module<AudioMixer>().Add(*this);
    if (playOnAwake_) Play();
}

void AudioSource::OnDisabled() {
    Stop();
    GetEngine().Module<AudioMixer>().Remove(*this);
}

void AudioSource::OnDestroyed() {
    // Looks the mixer up with a null check, so destruction also works when there is none to leave.
    if (AudioMixer* mixer = GetEngine().FindModule<AudioMixer>()) mixer->Remove(*this);
}

}  // namespace furrow
