/*
 * Playback is a start time on the game clock plus a flag: Play sets both, and OnFrame calls Stop
 * once `duration` has passed. OnEnabled only marks a start as pending, and the next OnFrame turns
 * it into a Play.
 */
#include "platform/presentation/CutscenePlayer.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<CutscenePlayer> registration("CutscenePlayer", [](auto& c) {
    c.Field("duration", &CutscenePlayer::duration);
    c.Field("playOnAwake", &CutscenePlayer::playOnAwake);
    c.template Property<bool>("isPlaying", [](CutscenePlayer& p) { return p.IsPlaying(); },
                              [](CutscenePlayer&, const bool&) {});
    c.Operation("Play", &CutscenePlayer::Play);
    c.Operation("Stop", &CutscenePlayer::Stop);
});

}  // namespace

void CutscenePlayer::Play() {
    if (playing_ || !IsActiveAndEnabled()) return;
    // The state is complete before the signal goes out, so a listener can already read
    // PlaybackTime or call Stop.
    playing_ = true;
    startedAt_ = GetEngine().GetTime().time;
    played.Emit(*this);
}

double CutscenePlayer::PlaybackTime() const {
    return playing_ ? GetEngine().GetTime().time - startedAt_ : 0;
}

void CutscenePlayer::Stop() {
    if (!playing_) return;
    // Cleared before the signal, so a listener that calls Play starts a new run instead of being
    // ignored.
    playing_ = false;
    stopped.Emit(*this);
}

void CutscenePlayer::OnEnabled() { startPending_ = playOnAwake; }

void CutscenePlayer::OnDisabled() {
    playing_ = false;
    startPending_ = false;
}

void CutscenePlayer::OnFrame() {
    if (std::exchange(startPending_, false)) {
        Play();
        return;
    }
    if (playing_ && PlaybackTime() >= duration) Stop();
}

}  // namespace furrow
